\name{korvel_analyse}
\alias{korvel_analyse}
\title{Acrophase of a series of values held in memory}
\description{
Runs the analysis of \command{korvel-cli} on values held in R: the acrophase of the
rhythm (the clock time of its peak, in hours) with its 95\% interval, the
goodness-of-fit index (0 best, 1 worst) with its p-value class and verdict, the mean
and amplitude of the raw data and, on request, the threshold of rise. The values are
read as a file holding one value (or a time and a value) on each line would be read,
so the figures equal the command line's for that file to the last bit.
}
\usage{
korvel_analyse(values, period = 24, spacing = 6, first_point = 0, times = NULL,
               average = NULL, skip = 0, threshold = NULL, cosinor = FALSE, name = "",
               figures = FALSE)
}
\arguments{
  \item{values}{numeric vector of measurements, equally spaced unless \code{times} is given;
    every value present (\code{NA} stops with its position). A factor, \code{Date},
    character or logical vector is refused, never read as its codes.}
  \item{period}{period of the cycle in hours, above 0.}
  \item{spacing}{minutes between two values, above 0; not used with \code{times}.}
  \item{first_point}{clock time of the first value in hours.}
  \item{times}{clock times in hours (0 to 24, past midnight at most once), one for each
    value; the values are then taken an hour apart.}
  \item{average}{average this many cycles point by point (1 or more).}
  \item{skip}{skip this many leading cycles first (0 or more). With \code{average = NULL}
    and \code{skip = 0} one cycle is read.}
  \item{threshold}{percent of the range: also find the clock time (hours) at which the
    fitted wave rises through it.}
  \item{cosinor}{\code{TRUE} for also the least-squares cosinor of the values the
    method uses, each at its clock time in hours: the \code{cosinor_*} columns (MESOR
    and amplitude in the units of the data, acrophase in hours and degrees, F, p,
    percent rhythm) and the cosinor's block in the report. The result then keeps the
    fitted coefficients for \code{\link{korvel_population}}.}
  \item{name}{file name that heads the report; empty, the report has the header of typed data.}
  \item{figures}{\code{TRUE} for also keeping what \code{\link{korvel_figure}} draws of
    each row, in the list-column \code{figure}.}
}
\value{
A one-row data frame with the columns of \command{korvel-cli --format csv}
(\code{\link{korvel_columns}}): numbers in hours or the units of the data, \code{NA}
where the CSV is empty or says NA, \code{significant} logical. Its \code{report}
attribute holds the report exactly as \command{korvel-cli} prints it.
Data that cannot be analysed stop with the reason \command{korvel-cli} gives.
}
\seealso{\code{\link{korvel_file}}}
\examples{
values <- scan(system.file("extdata", "temperature_hourly.txt", package = "korvel"))
result <- korvel_analyse(values, spacing = 60, threshold = 50)
result[, c("acrophase_h", "acrophase_ci_low_h", "acrophase_ci_high_h", "p_class")]
cat(attr(result, "report"))
}
