# korvel_figure: the figures korvel-cli --svg draws, from rows analysed with
# figures = TRUE. The drawing is the core's; this checks the arguments and writes.

.one_text <- function(x, name) {
  if (!is.character(x) || length(x) != 1 || is.na(x))
    stop(name, " must be one string", call. = FALSE)
  x
}

# What the rows keep to draw: the list-column figure of a data frame, or of each of a
# list of data frames.
.held_rows <- function(x) {
  frames <- if (is.data.frame(x)) list(x) else x
  if (!is.list(frames) || !all(vapply(frames, is.data.frame, logical(1))))
    stop("x must be rows of korvel_file, korvel_table or korvel_analyse (a data frame, or a list of them)",
         call. = FALSE)
  held <- lapply(frames, function(f) {
    if (!is.list(f$figure))
      stop("the rows keep no series to draw: analyse with figures = TRUE", call. = FALSE)
    f$figure
  })
  unlist(held, recursive = FALSE, use.names = FALSE)
}

# The group of each row: NULL, the study's one group; a named vector or list (or a data
# frame of two columns, series then group, as korvel-cli --groups reads) of series to
# group, looked up as korvel-cli looks up; else one group per row.
.row_groups <- function(held, groups) {
  if (is.null(groups))
    return(rep("", length(held)))
  if (is.data.frame(groups)) {
    if (ncol(groups) != 2)
      stop("groups as a data frame needs two columns, series and group, not ", ncol(groups), call. = FALSE)
    groups <- structure(as.character(groups[[2]]), names = as.character(groups[[1]]))
  }
  if (is.list(groups))
    groups <- unlist(lapply(groups, as.character))
  groups <- structure(as.character(groups), names = names(groups))
  if (anyNA(groups))
    stop(.missing_text(groups, "group"), call. = FALSE)
  if (!is.null(names(groups)))
    return(.korvel_groups_of(held, names(groups), unname(groups)))
  if (length(groups) != length(held))
    stop(length(groups), " groups for ", length(held), " rows", call. = FALSE)
  groups
}

# The text's bytes (UTF-8) into a file beside the target, then renamed over it: the
# target is whole or as it was.
.write_atomically <- function(text, file) {
  file <- .paths(.one_text(file, "file"))
  partial <- tempfile(".korvel-", tmpdir = dirname(file), fileext = ".part")
  written <- FALSE
  on.exit(if (!written) unlink(partial))
  if (!dir.exists(dirname(file)))
    stop("cannot write ", file, ": its folder does not exist", call. = FALSE)
  connection <- tryCatch(suppressWarnings(file(partial, "wb")), error = function(e)
    stop("cannot write ", file, ": ", conditionMessage(e), call. = FALSE))
  tryCatch(writeBin(charToRaw(enc2utf8(text)), connection), finally = close(connection))
  if (!file.rename(partial, file))
    stop("cannot write ", file, call. = FALSE)
  written <- TRUE
}

korvel_figure <- function(x, kind = "profile", size = "column", groups = NULL, single_plotted = FALSE,
                          file = NULL) {
  kind <- .one_text(kind, "kind")
  size <- .one_text(size, "size")
  held <- .held_rows(x)
  svg <- if (length(held) == 1) {
    .korvel_series_figure(held[[1]], kind, size, isTRUE(single_plotted))
  } else {
    .korvel_study_figure(held, .row_groups(held, groups), kind, size)
  }
  if (is.null(file))
    return(svg)
  .write_atomically(svg, file)
  invisible(file)
}
