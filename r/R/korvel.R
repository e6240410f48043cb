# Wrappers that build data frames from what the compiled glue returns. Every figure
# comes from the core, the same functions korvel-cli calls.

.options <- function(period, spacing, first_point, average, skip, threshold) {
  list(period = period, spacing = spacing, first_point = first_point,
       average = average, skip = skip, threshold = threshold)
}

.row <- function(outcome) {
  structure(outcome$figures, class = "data.frame", row.names = 1L)
}

.cosinor_absent <- function(cosinor) {
  if (isTRUE(cosinor))
    stop("the least-squares cosinor is not part of this build")
}

korvel_analyse <- function(values, period = 24, spacing = 6, first_point = 0, times = NULL,
                           average = NULL, skip = 0, threshold = NULL, cosinor = FALSE,
                           name = "") {
  .cosinor_absent(cosinor)
  if (!is.null(times))
    times <- as.double(times)
  outcome <- .korvel_values(as.double(values), times,
                            .options(period, spacing, first_point, average, skip, threshold),
                            name)
  for (w in outcome$warnings)
    warning(w, call. = FALSE)
  if (!is.na(outcome$error))
    stop(outcome$error, call. = FALSE)
  structure(.row(outcome), report = outcome$report)
}

korvel_file <- function(path, period = 24, spacing = 6, first_point = 0, times = FALSE,
                        average = NULL, skip = 0, threshold = NULL, cosinor = FALSE) {
  .cosinor_absent(cosinor)
  options <- .options(period, spacing, first_point, average, skip, threshold)
  outcomes <- lapply(as.character(path), function(p) {
    outcome <- .korvel_file(p, isTRUE(times), options)
    for (w in outcome$warnings)
      warning(paste0(p, ": ", w), call. = FALSE)
    if (!is.na(outcome$error))
      warning(paste0(p, ": ", outcome$error), call. = FALSE)
    outcome
  })
  rows <- do.call(rbind, lapply(outcomes, .row))
  if (is.null(rows))
    rows <- .row(list(figures = lapply(.korvel_columns(), function(k) logical(0))))
  reports <- vapply(outcomes, function(o) o$report, character(1))
  structure(rows, report = paste(reports[!is.na(reports)], collapse = "\n"))
}

korvel_columns <- function() {
  .korvel_columns()
}
