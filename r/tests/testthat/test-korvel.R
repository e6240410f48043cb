# The package against korvel-cli: every figure and the report text must be the same,
# bit for bit. Numbers are compared as the shortest text that reads back to the double
# (korvel-cli's CSV form), written by the core, so that R's own parser plays no part.

cli <- Sys.getenv("KORVEL_CLI")
example <- function(name) system.file("extdata", name, package = "korvel")

run_cli <- function(...) {
  out <- tempfile()
  err <- tempfile()
  status <- system2(cli, c(...), stdout = out, stderr = err)
  read <- function(f) paste0(readLines(f, warn = FALSE), "\n", collapse = "")
  list(status = status, out = if (file.size(out) > 0) read(out) else "",
       err = if (file.size(err) > 0) read(err) else "")
}

cli_rows <- function(...) {
  read.csv(text = run_cli("--format", "csv", ...)$out, colClasses = "character",
           na.strings = character(0), check.names = FALSE)
}

expect_same_figures <- function(rows, expected) {
  expect_rows_as_cli(rows, expected, korvel_columns(cosinor = TRUE, table = TRUE))
}

cases <- list(
  list(file = "heart_rate_6min.txt", args = character(0), options = list()),
  list(file = "temperature_hourly.txt", args = c("--spacing", "60", "--threshold", "50"),
       options = list(spacing = 60, threshold = 50)),
  list(file = "time_marked.txt", args = "--times", options = list(times = TRUE)),
  list(file = "activity_four_days.txt", args = c("--spacing", "30", "--average", "3", "--skip", "1"),
       options = list(spacing = 30, average = 3, skip = 1)),
  list(file = "heart_rate_6min.txt", args = c("--spacing", "7", "--first-point", "7.25", "--threshold", "99.9"),
       options = list(spacing = 7, first_point = 7.25, threshold = 99.9))
)

with_cosinor <- lapply(cases, function(case) {
  case$args <- c(case$args, "--cosinor")
  case$options$cosinor <- TRUE
  case
})

test_that("a file gives the figures and the report of korvel-cli", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  for (case in c(cases, with_cosinor)) {
    path <- example(case$file)
    result <- do.call(korvel_file, c(list(path), case$options))
    expect_same_figures(result, cli_rows(case$args, path))
    expect_identical(attr(result, "report"), run_cli(case$args, path)$out)
  }
})

test_that("values in memory give the figures of the file that holds them", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  for (case in c(cases, with_cosinor)) {
    path <- example(case$file)
    options <- case$options
    numbers <- scan(path, quiet = TRUE)
    if (isTRUE(options$times)) {
      options$times <- numbers[c(TRUE, FALSE)]
      values <- numbers[c(FALSE, TRUE)]
    } else {
      values <- numbers
    }
    result <- do.call(korvel_analyse, c(list(values, name = basename(path)), options))
    expected <- cli_rows(case$args, path)
    expected$file <- basename(path)
    expect_same_figures(result, expected)
    expect_identical(attr(result, "report"), run_cli(case$args, path)$out)
  }
})

test_that("several files give one row each; a failed file its error and a warning", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  paths <- c(example("heart_rate_6min.txt"), file.path(tempdir(), "no_such_file.txt"),
             example("temperature_hourly.txt"))
  warned <- character(0)
  result <- withCallingHandlers(korvel_file(paths, spacing = 60), warning = function(w) {
    warned <<- c(warned, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  run <- run_cli("--spacing", "60", paths)
  expect_identical(nrow(result), 3L)
  expect_same_figures(result, cli_rows("--spacing", "60", paths))
  expect_identical(attr(result, "report"), run$out)
  # One warning for each line korvel-cli writes on stderr, with its text.
  cli_lines <- strsplit(run$err, "\n")[[1]]
  cli_lines <- cli_lines[!startsWith(cli_lines, "korvel-cli: 3 files: ")] # the run's summary
  expect_identical(length(warned), length(cli_lines))
  expect_identical(sub(": warning: ", ": ", cli_lines, fixed = TRUE), warned)
  expect_true(paste0(result$file[2], ": ", result$error[2]) %in% warned)
  expect_type(result$significant, "logical")
  expect_identical(is.na(result$significant), c(FALSE, TRUE, FALSE))
})

test_that("refused data stop with the reason; options out of range are refused", {
  expect_error(korvel_analyse(1:3, times = 0:1), "2 time marks for 3 values")
  expect_error(korvel_analyse(1:2, period = 0), "period must be above 0, not 0", fixed = TRUE)
  expect_error(korvel_analyse(1:2, skip = -1), "skip must be 0 or more, not -1", fixed = TRUE)
  expect_error(korvel_analyse(1:2, times = 0:1, average = 2), "not available for files containing time units")
})

test_that("vectors of other classes are refused by their class; NA is a missing value", {
  values <- c(10, 12, 15, 19, 22, 20, 16, 12)
  for (given in list(factor(values), as.Date("2024-05-06") + values, as.character(values), values > 15)) {
    expect_error(korvel_analyse(given, period = 8, spacing = 60),
                 paste0("^values must be numbers, not ", class(given)[1], "$"))
    expect_error(korvel_cosinor(seq_along(values), given), paste0("^y must be numbers, not ", class(given)[1], "$"))
  }
  expect_error(korvel_analyse(values, times = as.POSIXct("2024-05-06") + 3600 * 0:7),
               "times must be numbers, not POSIXct/POSIXt", fixed = TRUE)
  expect_error(korvel_analyse(values, period = factor(8)), "^period must be numbers, not factor$")
  expect_error(korvel_analyse(c(1, 2, NA, 4), spacing = 60), "^value 3 is missing \\(NA\\)$")
  expect_error(korvel_analyse(c(1, NaN, NA, 4), spacing = 60), "^2 values are missing, the first is value 2 \\(NaN\\)$")
  expect_error(korvel_analyse(values, times = c(0:6, NA)), "^time 8 is missing \\(NA\\)$")
  expect_error(korvel_analyse(values, period = NA), "^period is missing \\(NA\\)$")
  expect_error(korvel_file(c("a.txt", NA)), "^path 2 is missing \\(NA\\)$")
})

test_that("the cosinor leaves out and counts pairs with a missing time or value", {
  t <- 0:23
  y <- 50 + 10 * cos(2 * pi * (t - 14) / 24) + rep(c(0.3, -0.2, 0.1, 0, 0.4, -0.1), 4)
  kept <- korvel_cosinor(t[-c(3, 5)], y[-c(3, 5)])
  expect_identical(kept$missing, 0)
  y[3] <- NA
  t[5] <- NaN
  expect_warning(fit <- korvel_cosinor(t, y), "^2 pairs with a missing time or value \\(NA\\) left out$")
  expect_identical(fit$missing, 2)
  expect_identical(fit$cosinor_n, 22)
  expect_identical(fit[names(fit) != "missing"], kept[names(kept) != "missing"])
  expect_identical(attr(fit, "report"), attr(kept, "report"))
  # Values of any size: the figures of the same values at size 1, scaled (2^-600 is exact).
  tiny <- suppressWarnings(korvel_cosinor(t, y * 2^-600))
  for (name in c("cosinor_mesor", "cosinor_amplitude", "cosinor_amplitude_ci_high", "cosinor_residual_sd"))
    expect_identical(tiny[[name]], fit[[name]] * 2^-600, label = name)
  expect_identical(tiny$cosinor_p, fit$cosinor_p)
})

test_that("a path with ~ or in another encoding is found", {
  path <- example("temperature_hourly.txt")
  expected <- korvel_file(path, spacing = 60)
  # From the home folder up to the root and down to the file.
  depth <- length(strsplit(normalizePath("~"), "/", fixed = TRUE)[[1]]) - 1
  tilde <- paste0("~/", strrep("../", depth), sub("^/", "", normalizePath(path)))
  from_home <- korvel_file(tilde, spacing = 60)
  expect_identical(from_home$file, tilde)
  expect_identical(from_home[names(from_home) != "file"], expected[names(expected) != "file"])
  skip_if_not(isTRUE(l10n_info()[["UTF-8"]]), "the session is not in a UTF-8 locale")
  folder <- tempfile()
  dir.create(folder)
  on.exit(unlink(folder, recursive = TRUE))
  accented <- file.path(folder, "temp\u00e9rature.txt")
  file.copy(path, accented)
  latin1 <- iconv(accented, "UTF-8", "latin1")
  expect_identical(Encoding(latin1), "latin1")
  expect_identical(korvel_file(latin1, spacing = 60)$mean, expected$mean)
})

test_that("integer and double vectors give the same figures", {
  values <- c(10L, 12L, 15L, 19L, 22L, 20L, 16L, 12L)
  expect_identical(korvel_analyse(values, period = 8, spacing = 60),
                   korvel_analyse(as.double(values), period = 8, spacing = 60))
})

subjects <- file.path(Sys.getenv("KORVEL_TEST_DATA"), "cli", sprintf("subject%d.txt", 1:4))

test_that("the population gives korvel-cli's population row and block", {
  skip_if(cli == "" || Sys.getenv("KORVEL_TEST_DATA") == "", "KORVEL_CLI or KORVEL_TEST_DATA is not set")
  fits <- korvel_file(subjects, spacing = 60, cosinor = TRUE)
  population <- korvel_population(fits)
  expected <- cli_rows("--spacing", "60", "--population", subjects)
  expect_same_figures(fits, expected[1:4, ])
  rownames(expected) <- NULL
  expect_same_figures(population, expected[5, , drop = FALSE])
  expect_identical(paste0(attr(fits, "report"), "\n", attr(population, "report")),
                   run_cli("--spacing", "60", "--population", subjects)$out)
  # The same from single fits in a list.
  one_by_one <- lapply(subjects, korvel_file, spacing = 60, cosinor = TRUE)
  expect_identical(korvel_population(one_by_one), population)
})

test_that("korvel_cosinor of times and values is the cosinor of their file", {
  skip_if(cli == "" || Sys.getenv("KORVEL_TEST_DATA") == "", "KORVEL_CLI or KORVEL_TEST_DATA is not set")
  values <- scan(subjects[1], quiet = TRUE)
  fit <- korvel_cosinor(7.5 + seq_along(values) - 1, values, period = 24)
  expected <- cli_rows("--spacing", "60", "--first-point", "7.5", "--cosinor", subjects[1])
  expect_same_figures(fit[names(fit) != "missing"], expected[, grepl("^cosinor_", names(expected))])
  report <- run_cli("--spacing", "60", "--first-point", "7.5", "--cosinor", subjects[1])$out
  expect_identical(attr(fit, "report"), substring(report, regexpr("Least-squares cosinor", report)))
})

test_that("an undetermined cosinor warns; too few determined fits are refused", {
  expect_warning(fit <- korvel_cosinor(0:2, c(1, 2, 1)), "cosinor undetermined: fewer than 4 values")
  expect_identical(fit$cosinor_n, 3)
  expect_true(is.na(fit$cosinor_mesor))
  good <- lapply(1:2, function(k) korvel_cosinor(c(0, 6, 12, 18, 3), c(1, 2, 3, 2, 1.5 + k)))
  expect_error(korvel_population(c(good, list(fit))), "fewer than 3 determined cosinors \\(2 of 3 fits")
  expect_error(korvel_population(list(korvel_analyse(c(1, 2, 3, 2), spacing = 360))), "without a cosinor")
  expect_error(korvel_population(list()),
               "^population cosinor undetermined: fewer than 3 determined cosinors \\(0 of 0 fits with a determined cosinor\\)$")
  twelve <- korvel_cosinor(c(0, 3, 6, 9, 1), c(1, 2, 3, 2, 1.5), period = 12)
  expect_error(korvel_population(c(good, list(twelve))), "different periods")
})

test_that("a table gives korvel-cli's rows, report and warnings, one row per series", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  for (case in list(list(file = "temperature_week.csv", args = character(0), options = list()),
                    list(file = "temperature_week.csv", args = c("--average", "1"), options = list(average = 1)),
                    list(file = "activity_three_subjects.csv", args = c("--decimal-comma", "--threshold", "50"),
                         options = list(decimal_comma = TRUE, threshold = 50)))) {
    path <- example(case$file)
    warned <- character(0)
    rows <- withCallingHandlers(do.call(korvel_table, c(list(path), case$options)), warning = function(w) {
      warned <<- c(warned, conditionMessage(w))
      invokeRestart("muffleWarning")
    })
    run <- run_cli("--table", case$args, path)
    expect_same_figures(rows, cli_rows("--table", case$args, path))
    expect_identical(attr(rows, "report"), run$out)
    cli_lines <- if (nzchar(run$err)) strsplit(run$err, "\n")[[1]] else character(0)
    expect_identical(warned, sub(": warning: ", ": ", cli_lines, fixed = TRUE))
  }
})

test_that("a refused table gives a row with its error and a warning", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  path <- tempfile(fileext = ".csv")
  writeLines(c("time,value", "00:00,1", "01:00,x"), path)
  expect_warning(rows <- korvel_table(path), "is not a number")
  run <- run_cli("--table", path)
  expect_identical(paste0(path, ": ", rows$error, "\n"), run$err)
  expect_error(korvel_table(path, delimiter = "|"), "delimiter must be")
})

test_that("a table's columns left out are warned as korvel-cli names them", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  path <- tempfile(fileext = ".csv")
  writeLines(c("time,note,v", "00:00,fever,1", "01:00,,N/A", "02:00,,3"), path)
  warned <- character(0)
  rows <- withCallingHandlers(korvel_table(path), warning = function(w) {
    warned <<- c(warned, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  expect_identical(nrow(rows), 1L)
  cli_lines <- strsplit(run_cli("--table", path)$err, "\n")[[1]]
  expect_identical(warned, sub(": warning: ", ": ", cli_lines, fixed = TRUE))
  expect_identical(warned[1], paste0(path, ":note: left out: line 2: 'fever' is not a number"))
})

test_that("the population of a table's series is korvel-cli's", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  # korvel-cli pools one variable: three tables of one subject each, the column named alike.
  lines <- readLines(example("activity_three_subjects.csv"))
  paths <- vapply(1:3, function(subject) {
    fields <- strsplit(lines[-1], ";", fixed = TRUE)
    rows <- vapply(fields, function(f) paste(f[c(1, 2, 2 + subject)], collapse = ";"), "")
    path <- tempfile(fileext = ".csv")
    writeLines(c("Date;Time;activity", rows), path)
    path
  }, "")
  population <- korvel_population(suppressWarnings(korvel_table(paths, decimal_comma = TRUE)))
  expected <- do.call(cli_rows, as.list(c("--table", "--decimal-comma", "--population", paths)))
  last <- expected[nrow(expected), , drop = FALSE]
  rownames(last) <- NULL
  expect_same_figures(population, last)
  report <- do.call(run_cli, as.list(c("--table", "--decimal-comma", "--population", paths)))$out
  expect_true(endsWith(report, paste0("\n", attr(population, "report"))))
})

test_that("a long data frame with POSIXct times gives korvel-cli's figures for its table", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  # Two subjects across the autumn change in Berlin, a rhythm on the local clock, one
  # value missing; the second subject's rows come first.
  times <- seq(as.POSIXct("2024-10-25 00:00:00", tz = "Europe/Berlin"), by = "hour", length.out = 120)
  local <- as.POSIXlt(times)
  clock <- local$hour + local$min / 60
  one <- function(subject, group, acrophase) {
    data.frame(subject = subject, group = group, time = times,
               # three decimals: write.csv's 15 digits keep them exactly
               activity = round(50 + 20 * cos(2 * pi * (clock - acrophase) / 24) + (seq_along(times) %% 7) / 10, 3))
  }
  study <- rbind(one("s2", "treated", 16), one("s1", "control", 14))
  study$activity[30] <- NA
  path <- tempfile(fileext = ".csv")
  written <- study
  written$time <- format(study$time, "%Y-%m-%d %H:%M:%S") # local times, the repeated hour twice
  utils::write.csv(written, path, row.names = FALSE, na = "NA")
  arguments <- c("--table", "--subject-column", "subject", "--group-column", "group",
                 "--timezone", "Europe/Berlin", path)
  expected <- cli_rows(arguments)
  # The command line compares the groups after the series (--group-column): the series' rows.
  expected <- expected[!(expected$file %in% c("population", "comparison")), ]
  rows <- suppressWarnings(korvel_table(study, subject_column = "subject", group_column = "group"))
  expect_identical(rows$file, c("study", "study"))
  expected$file <- rows$file
  # ... and of its columns those of a table's series (the comparison's are its own).
  expect_true(all(names(rows) %in% names(expected)))
  expected <- expected[, names(rows)]
  expect_same_figures(rows, expected)
  report <- gsub(toupper(basename(path)), "STUDY", run_cli(arguments)$out, fixed = TRUE)
  expect_identical(attr(rows, "report"), substr(report, 1, nchar(attr(rows, "report"))))
  expect_identical(rows$group, c("treated", "control"))
  expect_identical(rows$missing, c(1, 0))
  # The zone is the data frame's own; a time missing is refused with its row.
  study$time[3] <- NA
  expect_error(korvel_table(study, subject_column = "subject"), "time row 3 is missing")
})
