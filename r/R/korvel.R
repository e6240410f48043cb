# Wrappers that build data frames from what the compiled glue returns. Every figure
# comes from the core, the same functions korvel-cli calls.

.options <- function(period, spacing, first_point, average, skip, threshold, cosinor) {
  list(period = period, spacing = spacing, first_point = first_point,
       average = average, skip = skip, threshold = threshold, cosinor = isTRUE(cosinor))
}

.row <- function(outcome) {
  structure(outcome$figures, class = "data.frame", row.names = 1L)
}

# The cosinor coefficients of each row, for korvel_population: a data frame (mesor,
# beta, gamma, period, determined), NA where a row has no cosinor.
.coefficients <- function(outcomes) {
  none <- c(mesor = NA_real_, beta = NA_real_, gamma = NA_real_, period = NA_real_, determined = 0,
            series = 0)
  rows <- lapply(outcomes, function(o) if (is.null(o$coefficients)) none else o$coefficients)
  table <- as.data.frame(do.call(rbind, rows))
  table$determined <- table$determined == 1
  table$series <- table$series == 1
  table
}

# Rows of outcomes, with the reports as korvel-cli prints them (one empty line between
# two) and the cosinor coefficients as attributes.
.frame <- function(outcomes, cosinor) {
  rows <- do.call(rbind, lapply(outcomes, .row))
  if (is.null(rows))
    rows <- .row(list(figures = lapply(.korvel_columns(isTRUE(cosinor)), function(k) logical(0))))
  reports <- vapply(outcomes, function(o) o$report, character(1))
  attr(rows, "report") <- paste(reports[!is.na(reports)], collapse = "\n")
  if (isTRUE(cosinor))
    attr(rows, "cosinor") <- .coefficients(outcomes)
  rows
}

.warn_all <- function(outcome, prefix = "") {
  for (w in outcome$warnings)
    warning(paste0(prefix, w), call. = FALSE)
}

korvel_analyse <- function(values, period = 24, spacing = 6, first_point = 0, times = NULL,
                           average = NULL, skip = 0, threshold = NULL, cosinor = FALSE,
                           name = "") {
  if (!is.null(times))
    times <- as.double(times)
  outcome <- .korvel_values(as.double(values), times,
                            .options(period, spacing, first_point, average, skip, threshold, cosinor),
                            name)
  .warn_all(outcome)
  if (!is.na(outcome$error))
    stop(outcome$error, call. = FALSE)
  .frame(list(outcome), cosinor)
}

korvel_file <- function(path, period = 24, spacing = 6, first_point = 0, times = FALSE,
                        average = NULL, skip = 0, threshold = NULL, cosinor = FALSE) {
  options <- .options(period, spacing, first_point, average, skip, threshold, cosinor)
  outcomes <- lapply(as.character(path), function(p) {
    outcome <- .korvel_file(p, isTRUE(times), options)
    .warn_all(outcome, paste0(p, ": "))
    if (!is.na(outcome$error))
      warning(paste0(p, ": ", outcome$error), call. = FALSE)
    outcome
  })
  .frame(outcomes, cosinor)
}

korvel_table <- function(path, period = 24, average = NULL, skip = 0, threshold = NULL,
                         delimiter = NULL, decimal_comma = FALSE, header = TRUE,
                         time_column = NULL, date_column = NULL, value_columns = NULL,
                         date_order = NULL) {
  options <- .options(period, 6, 0, average, skip, threshold, TRUE)
  column <- function(c) if (is.null(c)) NULL else as.character(c)
  table <- list(delimiter = delimiter, decimal_comma = isTRUE(decimal_comma), header = isTRUE(header),
                time_column = column(time_column), date_column = column(date_column),
                value_columns = column(value_columns), date_order = date_order)
  outcomes <- unlist(lapply(as.character(path), function(p) {
    series <- .korvel_table(p, options, table)
    for (s in series) {
      for (w in s$column_warnings)
        warning(paste0(p, ":", w), call. = FALSE)
      name <- if (nzchar(s$name)) paste0(p, ":", s$name) else p
      .warn_all(s, paste0(name, ": "))
      if (!is.na(s$error))
        warning(paste0(name, ": ", s$error), call. = FALSE)
    }
    series
  }), recursive = FALSE)
  .frame(outcomes, TRUE)
}

korvel_cosinor <- function(t, y, period = 24) {
  outcome <- .korvel_cosinor(as.double(t), as.double(y), period)
  .warn_all(outcome)
  .frame(list(outcome), TRUE)
}

korvel_population <- function(fits) {
  if (is.data.frame(fits))
    fits <- list(fits)
  tables <- lapply(fits, function(f) {
    table <- attr(f, "cosinor")
    if (is.null(table))
      stop("a fit without a cosinor: use korvel_cosinor, or cosinor = TRUE", call. = FALSE)
    table
  })
  table <- do.call(rbind, tables)
  # Every fit a table's series: the report counts series, as korvel-cli does for tables.
  outcome <- .korvel_population(table$mesor, table$beta, table$gamma, table$period, table$determined,
                                nrow(table) > 0 && all(table$series))
  .frame(list(outcome), TRUE)
}

korvel_columns <- function(cosinor = FALSE) {
  .korvel_columns(isTRUE(cosinor))
}
