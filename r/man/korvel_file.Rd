\name{korvel_file}
\alias{korvel_file}
\title{Acrophase of the series in data files}
\description{
Analyses each data file as \command{korvel-cli} does, one row per file. A file that
cannot be analysed gives a row with only its \code{file} and \code{error}, and a
warning \code{"FILE: reason"}, as the command line does on its standard error.
}
\usage{
korvel_file(path, period = 24, spacing = 6, first_point = 0, times = FALSE,
            average = NULL, skip = 0, threshold = NULL, cosinor = FALSE,
            figures = FALSE)
}
\arguments{
  \item{path}{character vector of data files: plain text of decimal numbers, one value on
    each line, or with \code{times = TRUE} a clock time in hours and a value on each line.
    A leading \code{~} is expanded; names in any encoding R marks are found.}
  \item{period}{period of the cycle in hours, above 0.}
  \item{spacing}{minutes between two values, above 0; not used with \code{times}.}
  \item{first_point}{clock time of the first value in hours.}
  \item{times}{\code{TRUE} for files of time marks and values.}
  \item{average}{average this many cycles point by point (1 or more).}
  \item{skip}{skip this many leading cycles first (0 or more).}
  \item{threshold}{percent of the range for the threshold of rise.}
  \item{cosinor}{\code{TRUE} for also the least-squares cosinor of the values the
    method uses, each at its clock time in hours: the \code{cosinor_*} columns (MESOR
    and amplitude in the units of the data, acrophase in hours and degrees, F, p,
    percent rhythm) and the cosinor's block in the report. The result then keeps the
    fitted coefficients for \code{\link{korvel_population}}.}
  \item{figures}{\code{TRUE} for also keeping what \code{\link{korvel_figure}} draws of
    each row, in the list-column \code{figure}.}
}
\value{
A data frame with one row per file and the columns of \command{korvel-cli --format
csv}; its \code{report} attribute holds the reports of the analysed files as
\command{korvel-cli} prints them (separated by one empty line).
}
\seealso{\code{\link{korvel_analyse}}}
\examples{
files <- system.file("extdata", c("heart_rate_6min.txt", "temperature_hourly.txt"),
                     package = "korvel")
korvel_file(files, spacing = 60)[, c("file", "acrophase_h", "significant")]
}
