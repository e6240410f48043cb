\name{korvel_population}
\alias{korvel_population}
\title{Population-mean cosinor of several fits}
\description{
The rhythm of a group from the single cosinors of its subjects, each weighted equally,
as \command{korvel-cli --population} gives it: the mean MESOR with its interval from
Student's t, the mean coefficients, the amplitude and acrophase with the intervals of
the 95\% region of the mean, and the zero-amplitude test on (2, k - 2) degrees of freedom.
}
\usage{
korvel_population(fits)
}
\arguments{
  \item{fits}{the result of \code{\link{korvel_file}} or \code{\link{korvel_analyse}} with
    \code{cosinor = TRUE}, or of \code{\link{korvel_cosinor}}, or a list of such results,
    all with one period. Fits whose cosinor is undetermined, and files that failed, are
    left out.}
}
\value{
A one-row data frame holding \command{korvel-cli}'s population row (\code{file}
"population", \code{points} and \code{cosinor_n} the number of fits, \code{period_h},
the \code{cosinor_*} columns), with the population block of the report as its
\code{report} attribute. Fewer than 3 determined fits, or fits that do not spread,
stop with the reason.
}
\seealso{\code{\link{korvel_cosinor}}}
\examples{
days <- matrix(scan(system.file("extdata", "activity_four_days.txt", package = "korvel")),
               nrow = 48)
fits <- lapply(1:4, function(d) korvel_cosinor((0:47) / 2, days[, d], period = 24))
population <- korvel_population(fits)
population[, c("cosinor_n", "cosinor_mesor", "cosinor_amplitude", "cosinor_acrophase_h")]
cat(attr(population, "report"))
}
