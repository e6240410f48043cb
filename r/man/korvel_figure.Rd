\name{korvel_figure}
\alias{korvel_figure}
\title{The figures of a series or a study, as SVG}
\description{
Draws the figures \command{korvel-cli --svg} writes, to the same bytes for the same data
and options, from rows analysed with \code{figures = TRUE} (\code{\link{korvel_file}},
\code{\link{korvel_table}}, \code{\link{korvel_analyse}}). Of one row: its profile (the
values across the cycle with the fitted cosinor, its 95\% band and the acrophase), its
actogram or its periodogram. Of several rows, a study: the group profiles with each
group's population-mean cosinor, the cosinor clock, or the acrophases by group.
}
\usage{
korvel_figure(x, kind = "profile", size = "column", groups = NULL,
              single_plotted = FALSE, file = NULL)
}
\arguments{
  \item{x}{rows analysed with \code{figures = TRUE}: a data frame, or a list of them.
    One row draws a series' figure, two or more a study's.}
  \item{kind}{of one row \code{"profile"} (\command{korvel-cli}'s \file{NAME.svg}),
    \code{"actogram"} (\file{NAME.actogram.svg}; a table's evenly spaced series only) or
    \code{"periodogram"} (\file{NAME.periodogram.svg}); of several \code{"profile"}
    (\file{study.profiles.svg}), \code{"clock"} (\file{study.clock.svg}) or
    \code{"acrophases"} (\file{study.acrophases.svg}).}
  \item{size}{\code{"column"} (85 mm, \command{korvel-cli}'s default) or \code{"page"}
    (180 mm), as \option{--figure-size}.}
  \item{groups}{of several rows, the group of each: \code{NULL} for one group; a named
    character vector or list of series to group, or a data frame of two columns (series,
    group; e.g. the file \option{--groups} reads, through \code{read.csv}), looked up as
    \command{korvel-cli --groups} looks up (\code{FILE:COLUMN}, \code{COLUMN}, the file
    as given, its name, its name without the extension; a row found nowhere is in the
    group \code{""}); or an unnamed vector of one group per row.}
  \item{single_plotted}{\code{TRUE} for the actogram one day a row
    (\option{--single-plotted}); else each row holds two days.}
  \item{file}{\code{NULL} to return the SVG text; else the file to write it to (UTF-8),
    written whole or not at all: the text goes to a file beside it that is then renamed
    over it.}
}
\details{
With \code{figures = TRUE} a result has a list-column \code{figure}: for each row an
external pointer to the series and the cosinor its figures draw (\code{NULL} for a row
without a series, such as a file that could not be read). It follows its row through
subsetting (\code{rows[rows$significant, ]}), \code{rbind} and reordering, so that a
study can be drawn of any choice of rows. It lives in the R session only: a result saved
with \code{saveRDS} and read back keeps its numbers but no figure; analyse again with
\code{figures = TRUE} to draw it.
}
\value{
The SVG text (one string, UTF-8); with \code{file}, the path, invisibly. Stops with the
reason when a figure cannot be drawn (an actogram of a plain file, a study with fewer
than two determined cosinors, rows of different periods, rows without
\code{figures = TRUE}).
}
\seealso{\code{\link{korvel_table}}, \code{\link{korvel_file}}}
\examples{
f <- system.file("extdata", "heart_rate_6min.txt", package = "korvel")
svg <- korvel_figure(korvel_file(f, figures = TRUE))
substr(svg, 1, 60)

study <- dir(system.file("extdata", "study", package = "korvel"), "^s0.*csv$",
             full.names = TRUE)
rows <- suppressWarnings(korvel_table(study, figures = TRUE))
groups <- read.csv(system.file("extdata", "study", "groups.csv", package = "korvel"))
out <- korvel_figure(rows, "clock", groups = groups, file = tempfile(fileext = ".svg"))
nchar(korvel_figure(rows[1, ], "actogram", size = "page"))
}
