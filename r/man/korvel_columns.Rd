\name{korvel_columns}
\alias{korvel_columns}
\title{Columns of the result data frames}
\description{
The columns of \command{korvel-cli --format csv}, in order, named by the kind of their
figures: \code{"number"}, \code{"text"} or \code{"flag"} (logical).
}
\usage{
korvel_columns()
}
\value{A named character vector.}
\examples{
korvel_columns()
}
