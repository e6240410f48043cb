# Wrappers that build data frames from what the compiled glue returns. Every figure
# comes from the core, the same functions korvel-cli calls.

# Numbers as the core takes them. A factor, Date, character or logical vector is refused
# by its class: as.double would give its codes, day counts or 0/1, never what was meant.
.numbers <- function(x, what) {
  if (is.double(x) && is.null(attributes(x))) # plain numbers, the usual case, as they are
    return(x)
  if (is.logical(x) && all(is.na(x))) # NA alone is logical: missing numbers, not truth values
    return(as.double(x))
  if (!is.numeric(x) || is.factor(x) || inherits(x, c("Date", "POSIXt", "difftime")))
    stop(what, " must be numbers, not ", paste(class(x), collapse = "/"), call. = FALSE)
  as.double(x)
}

# The position of the first missing number, told as the reader tells a faulty field.
.missing_text <- function(x, what) {
  at <- which(is.na(x))
  kind <- if (is.double(x) && is.nan(x[at[1]])) "NaN" else "NA"
  if (length(at) == 1)
    sprintf("%s %d is missing (%s)", what, at, kind)
  else
    sprintf("%d %ss are missing, the first is %s %d (%s)", length(at), what, what, at[1], kind)
}

# Values that the phase search reads must all be there.
.present <- function(x, what, one) {
  x <- .numbers(x, what)
  if (anyNA(x))
    stop(.missing_text(x, one), call. = FALSE)
  x
}

# An option: one number (NULL where it may be left out).
.option <- function(x, name, optional = FALSE) {
  if (is.double(x) && length(x) == 1L && is.null(attributes(x)) && !is.na(x))
    return(x)
  if (optional && is.null(x))
    return(NULL)
  x <- .numbers(x, name)
  if (length(x) != 1)
    stop(name, " must be one number, not ", length(x), call. = FALSE)
  if (is.na(x))
    stop(name, " is missing (", if (is.nan(x)) "NaN" else "NA", ")", call. = FALSE)
  x
}

# The study analyses asked for; period "auto": the cosinor at the Lomb-Scargle peak.
.study <- function(period, harmonics = NULL, components = NULL, per_cycle = FALSE, periodogram = FALSE,
                   period_range = NULL, rest_activity = FALSE, bin = 60) {
  list(auto_period = identical(period, "auto"),
       harmonics = if (is.null(harmonics)) NULL else as.integer(.option(harmonics, "harmonics")),
       components = if (is.null(components)) NULL else .numbers(components, "components"),
       per_cycle = isTRUE(per_cycle), periodogram = isTRUE(periodogram),
       period_range = if (is.null(period_range)) NULL else .numbers(period_range, "period_range"),
       rest_activity = isTRUE(rest_activity), bin = .option(bin, "bin"))
}

.options <- function(period, spacing, first_point, average, skip, threshold, cosinor, study = NULL) {
  if (identical(period, "auto"))
    period <- 24 # the phase search keeps the default; the cosinor takes the peak's
  options <- list(period = .option(period, "period"), spacing = .option(spacing, "spacing"),
                  first_point = .option(first_point, "first_point"),
                  average = .option(average, "average", TRUE), skip = .option(skip, "skip"),
                  threshold = .option(threshold, "threshold", TRUE), cosinor = isTRUE(cosinor))
  if (!is.null(study))
    options$study <- study
  options
}

# Paths as the file system takes them: "~" expanded, in the native encoding.
.paths <- function(path) {
  if (anyNA(path))
    stop(.missing_text(path, "path"), call. = FALSE)
  enc2native(path.expand(path))
}

# With figures, the list-column figure holds what korvel_figure draws of the row (NULL
# where the row has no series).
.row <- function(outcome, figures = FALSE) {
  row <- outcome$figures
  if (figures)
    row$figure <- list(outcome$held)
  structure(row, class = "data.frame", row.names = 1L)
}

# An outcome's row, then the rows of its components and cycles, as korvel-cli writes them.
.rows <- function(outcome, figures = FALSE) {
  extra <- lapply(outcome$rows, function(row) {
    row$file <- outcome$figures$file
    .row(list(figures = row, held = NULL), figures)
  })
  do.call(rbind, c(list(.row(outcome, figures)), extra))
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
  # The names korvel_compare_groups finds the subjects' groups by.
  table$path <- vapply(outcomes, function(o) if (is.null(o$path)) "" else o$path, character(1))
  table$series_name <- vapply(outcomes, function(o) if (is.null(o$series)) "" else o$series, character(1))
  table
}

# Rows of outcomes, with the reports as korvel-cli prints them (one empty line between
# two) and the cosinor coefficients as attributes.
.frame <- function(outcomes, cosinor, figures = FALSE, options = NULL, table = FALSE) {
  rows <- do.call(rbind, lapply(outcomes, .rows, figures = figures))
  if (is.null(rows)) {
    if (is.null(options))
      options <- .options(24, 6, 0, NULL, 0, NULL, cosinor)
    rows <- .row(list(figures = lapply(.korvel_columns(options, isTRUE(table), FALSE), function(k) logical(0))))
  }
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
                           name = "", figures = FALSE, ...) {
  options <- .options(period, spacing, first_point, average, skip, threshold, cosinor, .study(period, ...))
  options$figures <- isTRUE(figures)
  values <- .present(values, "values", "value")
  if (!is.null(times))
    times <- .present(times, "times", "time")
  outcome <- .korvel_values(values, times, options, name)
  .warn_all(outcome)
  if (!is.na(outcome$error))
    stop(outcome$error, call. = FALSE)
  .frame(list(outcome), cosinor, isTRUE(figures), options)
}

korvel_file <- function(path, period = 24, spacing = 6, first_point = 0, times = FALSE,
                        average = NULL, skip = 0, threshold = NULL, cosinor = FALSE, figures = FALSE,
                        ...) {
  options <- .options(period, spacing, first_point, average, skip, threshold, cosinor, .study(period, ...))
  options$figures <- isTRUE(figures)
  path <- as.character(path)
  native <- .paths(path)
  outcomes <- lapply(seq_along(path), function(i) {
    p <- path[[i]]
    outcome <- .korvel_file(native[[i]], isTRUE(times), options)
    outcome$figures$file <- p # as given, as the warnings name it
    .warn_all(outcome, paste0(p, ": "))
    if (!is.na(outcome$error))
      warning(paste0(p, ": ", outcome$error), call. = FALSE)
    outcome
  })
  .frame(outcomes, cosinor, isTRUE(figures), options)
}

korvel_table <- function(path, period = 24, average = NULL, skip = 0, threshold = NULL,
                         delimiter = NULL, decimal_comma = FALSE, header = TRUE,
                         time_column = NULL, date_column = NULL, value_columns = NULL,
                         date_order = NULL, timezone = NULL, clock = NULL, subject_column = NULL,
                         group_column = NULL, device = NULL, skip_lines = NULL,
                         mask_column = NULL, figures = FALSE, ...) {
  options <- .options(period, 6, 0, average, skip, threshold, TRUE, .study(period, ...))
  options$figures <- isTRUE(figures)
  column <- function(c) if (is.null(c)) NULL else as.character(c)
  table <- list(delimiter = delimiter, decimal_comma = isTRUE(decimal_comma), header = isTRUE(header),
                time_column = column(time_column), date_column = column(date_column),
                value_columns = column(value_columns), date_order = date_order, timezone = timezone,
                clock = clock, subject_column = column(subject_column),
                group_column = column(group_column), device = device,
                skip_lines = skip_lines, mask_column = column(mask_column))
  if (is.data.frame(path))
    return(.frame_table(path, deparse1(substitute(path)), options, table))
  path <- as.character(path)
  native <- .paths(path)
  outcomes <- unlist(lapply(seq_along(path), function(i) .table_series(native[[i]], path[[i]], options, table, "")),
                     recursive = FALSE)
  .frame(outcomes, TRUE, isTRUE(figures), options)
}

# The series of one table file, named p in the figures and the warnings (and in the
# reports when reported is p, not "").
.table_series <- function(native, p, options, table, reported) {
  series <- lapply(.korvel_table(native, options, table, reported), function(s) {
    s$figures$file <- p # as given, as the warnings name it
    s
  })
  for (s in series) {
    for (w in s$column_warnings)
      warning(paste0(p, ":", w), call. = FALSE)
    name <- if (nzchar(s$name)) paste0(p, ":", s$name) else p
    .warn_all(s, paste0(name, ": "))
    if (!is.na(s$error))
      warning(paste0(name, ": ", s$error), call. = FALSE)
  }
  series
}

# A column of a data frame as the table's text: date-times in ISO form with their offset
# on the clock of zone, numbers to the last bit, NA as NA.
.column_text <- function(x, what, zone) {
  if (inherits(x, "POSIXt")) {
    x <- as.POSIXct(x)
    if (anyNA(x))
      stop(.missing_text(x, what), call. = FALSE)
    return(format(x, "%Y-%m-%dT%H:%M:%OS6%z", tz = zone))
  }
  if (inherits(x, "Date"))
    text <- format(x, "%Y-%m-%d")
  else if (is.numeric(x) && !is.factor(x))
    text <- sprintf("%.17g", as.double(x))
  else
    text <- as.character(x)
  text[is.na(x)] <- "NA"
  text
}

# A data frame as a table: written as korvel-cli reads a table (ISO times with their
# offsets, the zone of the first date-time column given as the time zone) to a file of
# its own in a private temporary folder, read there and removed, so that its figures are
# those korvel-cli gives for the same table.
.frame_table <- function(data, name, options, table) {
  times <- Filter(function(x) inherits(x, "POSIXt"), data)
  zone <- if (length(times) > 0) attr(as.POSIXct(times[[1]]), "tzone") else NULL
  if (is.null(zone) || !nzchar(zone[[1]]))
    zone <- Sys.timezone() # the session's clock, on which R shows such times
  zone <- zone[[1]]
  if (is.na(zone))
    zone <- "UTC"
  if (length(times) > 0 && is.null(table$timezone))
    table$timezone <- zone
  text <- as.data.frame(Map(.column_text, data, paste0(names(data), " row"), zone),
                        col.names = names(data), check.names = FALSE, stringsAsFactors = FALSE)
  quoted <- which(!vapply(data, function(x) is.numeric(x) && !is.factor(x), logical(1)))
  folder <- tempfile("korvel-table-")
  if (!dir.create(folder, mode = "0700"))
    stop("cannot make a temporary folder for the table: ", folder, call. = FALSE)
  on.exit(unlink(folder, recursive = TRUE), add = TRUE)
  part <- file.path(folder, "table.csv.part")
  file <- file.path(folder, "table.csv")
  utils::write.table(text, part, sep = ",", quote = quoted, row.names = FALSE, na = "NA",
                     fileEncoding = "UTF-8")
  if (!file.rename(part, file))
    stop("cannot write the table to ", file, call. = FALSE)
  table$delimiter <- ","
  .frame(.table_series(enc2native(file), name, options, table, name), TRUE, isTRUE(options$figures))
}

# NA (or NaN) in t or y: the pair is left out of the fit and counted in the column missing.
korvel_cosinor <- function(t, y, period = 24) {
  outcome <- .korvel_cosinor(.numbers(t, "t"), .numbers(y, "y"), .option(period, "period"))
  .warn_all(outcome)
  outcome$row # the row as .frame makes it, with the column missing, made by the glue
}

korvel_population <- function(fits) {
  table <- .cosinors(fits)
  if (is.null(table)) # no fits: the core says why there is no population
    table <- data.frame(mesor = numeric(0), beta = numeric(0), gamma = numeric(0), period = numeric(0),
                        determined = logical(0), series = logical(0))
  # Every fit a table's series: the report counts series, as korvel-cli does for tables.
  outcome <- .korvel_population(table$mesor, table$beta, table$gamma, table$period, table$determined,
                                nrow(table) > 0 && all(table$series))
  .frame(list(outcome), TRUE)
}

korvel_columns <- function(cosinor = FALSE, table = FALSE, groups = FALSE, period = 24, ...) {
  .korvel_columns(.options(period, 6, 0, NULL, 0, NULL, isTRUE(cosinor) || isTRUE(groups), .study(period, ...)),
                  isTRUE(table), isTRUE(groups))
}

.cosinors <- function(fits) {
  if (is.data.frame(fits))
    fits <- list(fits)
  tables <- lapply(fits, function(f) {
    table <- attr(f, "cosinor")
    if (is.null(table))
      stop("a fit without a cosinor: use korvel_cosinor, or cosinor = TRUE", call. = FALSE)
    table
  })
  do.call(rbind, tables)
}

# fits: a named list of group to fits (data frames from korvel_file, korvel_table,
# korvel_cosinor ... with their cosinor), the groups in its order; or fits with groups, a
# named character vector of series name to group, named as --groups FILE names them.
# Returns the comparison row (file "comparison"), with each group's population row in the
# attribute "populations" and the report in "report".
korvel_compare_groups <- function(fits, groups = NULL) {
  if (is.null(groups)) {
    if (is.null(names(fits)) || is.data.frame(fits))
      stop("fits must be a named list of group to fits, or give groups", call. = FALSE)
    order <- names(fits)
    tables <- lapply(seq_along(fits), function(g) {
      table <- .cosinors(fits[[g]])
      table$group <- rep(g, nrow(table))
      table
    })
    table <- do.call(rbind, tables)
  } else {
    if (is.null(names(groups)))
      stop("groups must be a named character vector of series name to group", call. = FALSE)
    table <- .cosinors(fits)
    order <- unique(as.character(groups))
    found <- .korvel_group_of(enc2native(names(groups)), as.character(groups), table$path, table$series_name)
    for (i in which(found == ""))
      warning(paste0(table$path[i], if (nzchar(table$series_name[i])) paste0(":", table$series_name[i]),
                     ": not named in groups: left out of the groups"), call. = FALSE)
    table$group <- match(found, order)
  }
  outcome <- .korvel_compare_groups(order, as.integer(table$group), table$mesor, table$beta, table$gamma,
                                    table$period, table$determined)
  .warn_all(outcome)
  row <- .row(outcome)
  attr(row, "populations") <- do.call(rbind, lapply(outcome$rows, function(f) .row(list(figures = f))))
  attr(row, "report") <- outcome$report
  row
}

# Two series compared on their observations (the two-series cosinor): the differences,
# second minus first, with 95% Wald intervals and p, as korvel-cli compare --format csv.
korvel_compare_series <- function(t1, y1, t2, y2, period = 24, names = c("y1", "y2")) {
  outcome <- .korvel_compare_series(.numbers(t1, "t1"), .numbers(y1, "y1"), .numbers(t2, "t2"),
                                    .numbers(y2, "y2"), .option(period, "period"), names[[1]], names[[2]])
  .warn_all(outcome)
  row <- .row(outcome)
  attr(row, "report") <- outcome$report
  row
}
