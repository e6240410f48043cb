\name{korvel_cosinor}
\alias{korvel_cosinor}
\title{Least-squares cosinor of values at given times}
\description{
Fits \eqn{y = M + \beta \cos(2 \pi t / \tau) + \gamma \sin(2 \pi t / \tau)} by ordinary
least squares, as \command{korvel-cli --cosinor} does, with the MESOR and the amplitude
and their 95\% intervals, the acrophase with the interval of the joint confidence
region, the zero-amplitude F test and the percent rhythm.
}
\usage{
korvel_cosinor(t, y, period = 24)
}
\arguments{
  \item{t}{times of the values in hours after clock midnight of the time origin (numbers).}
  \item{y}{the values, as measured, as many as \code{t} (numbers). A pair whose time or
    value is \code{NA} (or \code{NaN}) is left out, with a warning, and counted.}
  \item{period}{the period \eqn{\tau} in hours, above 0.}
}
\value{
A one-row data frame with the \code{cosinor_*} columns of \command{korvel-cli --format
csv} (\code{NA} but \code{cosinor_n} when undetermined: fewer than 4 values, every time
at one phase, all values equal; a warning gives the reason), and \code{missing}, the
pairs left out as missing (not counted in \code{cosinor_n}). Its \code{report}
attribute holds the cosinor's block as \command{korvel-cli} prints it; its
\code{cosinor} attribute the coefficients for \code{\link{korvel_population}}.
}
\seealso{\code{\link{korvel_population}}, \code{\link{korvel_analyse}}}
\examples{
values <- scan(system.file("extdata", "temperature_hourly.txt", package = "korvel"))
fit <- korvel_cosinor(seq_along(values) - 1, values, period = 24)
fit[, c("cosinor_mesor", "cosinor_amplitude", "cosinor_acrophase_h", "cosinor_p")]
cat(attr(fit, "report"))
}
