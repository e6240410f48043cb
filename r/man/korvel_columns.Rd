\name{korvel_columns}
\alias{korvel_columns}
\title{Columns of the result data frames}
\description{
The columns of \command{korvel-cli --format csv}, in order, named by the kind of their
figures: \code{"number"}, \code{"text"} or \code{"flag"} (logical).
}
\usage{
korvel_columns(cosinor = FALSE, table = FALSE)
}
\arguments{
  \item{cosinor}{\code{TRUE} for the columns with the cosinor's.}
  \item{table}{\code{TRUE} for the columns of a table's series as well (\code{clock},
    \code{missing}, \code{group}, last).}
}
\value{A named character vector.}
\examples{
korvel_columns()
names(korvel_columns(cosinor = TRUE))
}
