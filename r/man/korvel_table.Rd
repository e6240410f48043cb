\name{korvel_table}
\alias{korvel_table}
\title{Both analyses of every series of date-time tables}
\description{
Reads each table as \command{korvel-cli --table} does (a logger's, actigraph's or
spreadsheet's export: a header line, a time column or a date and a clock column, one
column per subject or variable, missing values as \code{NA}, \code{NaN}, \code{.},
\code{-} or empty fields) and analyses every value column as a series of its own: the
least-squares cosinor at the times of its values and, when the rows are evenly spaced
with no value missing in the cycles used, the phase search.
}
\usage{
korvel_table(path, period = 24, average = NULL, skip = 0, threshold = NULL,
             delimiter = NULL, decimal_comma = FALSE, header = TRUE,
             time_column = NULL, date_column = NULL, value_columns = NULL,
             date_order = NULL, device = NULL, skip_lines = NULL, mask_column = NULL)
}
\arguments{
  \item{path}{character vector of table files (\code{~} expanded, as for \code{\link{korvel_file}}).}
  \item{period}{period of the cycle in hours, above 0.}
  \item{average}{cycles the phase search averages (default: every whole cycle).}
  \item{skip}{leading cycles to skip (0 or more).}
  \item{threshold}{percent of the range for the threshold of rise.}
  \item{delimiter}{\code{","}, \code{";"} or \code{"tab"}; found from the header line when \code{NULL}.}
  \item{decimal_comma}{\code{TRUE} reads \code{36,81} as 36.81 (with \code{";"} or tab).}
  \item{header}{\code{FALSE} when the first line is a row; columns are then numbered from 1.}
  \item{time_column, date_column}{the time column, or the date and clock columns, by name or number.}
  \item{value_columns}{the value columns by name or number (default: every other column of numbers).}
  \item{date_order}{\code{"dmy"} or \code{"mdy"} for slash dates that fit both orders.}
  \item{device}{\code{"actilife"}, \code{"actiware"}, \code{"awd"}, \code{"geneactiv"},
    \code{"omgui"} or \code{"ukbiobank"}; \code{NULL} (or \code{"auto"}) recognises a device's
    export by its preamble, \code{"table"} reads a plain table. A device's export analyses its
    activity column and masks its non-wear flags.}
  \item{skip_lines}{lines of preamble before the header; \code{NULL}: found.}
  \item{mask_column}{columns whose non-zero values make their rows' values missing.}
}
\value{
A data frame with one row per series, the columns of \command{korvel-cli --table
--format csv} (\code{series} names the column; the phase search's columns \code{NA}
when it could not run, with a warning saying why), the reports as its \code{report}
attribute and the cosinor coefficients for \code{\link{korvel_population}}. A table
that is refused gives a row with its \code{error} and a warning.
}
\seealso{\code{\link{korvel_population}}, \code{\link{korvel_file}}}
\examples{
subjects <- korvel_table(system.file("extdata", "activity_three_subjects.csv", package = "korvel"),
                         decimal_comma = TRUE)
subjects[, c("series", "acrophase_h", "cosinor_acrophase_h", "cosinor_p")]
korvel_population(subjects)[, c("cosinor_n", "cosinor_acrophase_h")]
}
