# The study analyses through the package hold korvel-cli's figures: the same columns by
# name and, as korvel-cli prints round-trip digits, the same numbers to the last bit.

cli <- Sys.getenv("KORVEL_CLI")

study_cli_rows <- function(...) {
  out <- system2(cli, c(...), stdout = TRUE)
  read.csv(text = paste(out, collapse = "\n"), colClasses = "character", na.strings = character(0),
           check.names = FALSE)
}

# Subjects as korvel-cli reads them: a week at 6 minutes, a cosine plus a fixed wobble.
subject_file <- function(dir, k, mesor, amplitude, peak) {
  i <- 0:(7 * 240 - 1)
  t <- i * 0.1
  y <- mesor + amplitude * cos(2 * pi * (t - peak) / 24) + 0.3 * sin(1.7 * i + k) + 0.2 * cos(0.37 * i * (k + 1))
  path <- file.path(dir, paste0("s", k, ".txt"))
  writeLines(korvel:::.korvel_number_text(y), path)
  path
}

dir <- tempfile("study")
dir.create(dir)
shapes <- list(c(10, 3, 14), c(11, 2.5, 15), c(9.5, 3.2, 13.5), c(10.2, 2.8, 14.5),
              c(12, 2, 17), c(12.5, 1.6, 18), c(11.8, 2.2, 16.5), c(12.2, 1.9, 17.5))
files <- vapply(seq_along(shapes), function(k) subject_file(dir, k, shapes[[k]][1], shapes[[k]][2], shapes[[k]][3]),
                character(1))

test_that("the study options give korvel-cli's rows", {
  cases <- list(
    list(args = c("--harmonics", "2"), options = list(harmonics = 2)),
    list(args = c("--per-cycle"), options = list(per_cycle = TRUE)),
    list(args = c("--periodogram", "--period-range", "20,28"),
         options = list(periodogram = TRUE, period_range = c(20, 28))),
    list(args = c("--period", "auto"), options = list(period = "auto")),
    list(args = c("--rest-activity", "--bin", "30"), options = list(rest_activity = TRUE, bin = 30)))
  for (case in cases) {
    expected <- study_cli_rows("--format", "csv", "--spacing", "6", "--average", "7", "--cosinor", case$args,
                               files[1])
    rows <- do.call(korvel_file, c(list(files[1], spacing = 6, average = 7, cosinor = TRUE), case$options))
    kinds <- do.call(korvel_columns, c(list(cosinor = TRUE), case$options))
    expect_rows_as_cli(rows, expected, kinds)
  }
  expect_error(korvel_file(files[1], harmonics = 1), "harmonics must be")
  expect_error(korvel_file(files[1], bin = 7), "bin must be")
})

test_that("korvel_compare_groups gives korvel-cli's comparison row", {
  groups_file <- file.path(dir, "groups.csv")
  writeLines(c("series,group", paste0(basename(files), ",", rep(c("A", "B"), each = 4))), groups_file)
  expected <- study_cli_rows("--format", "csv", "--spacing", "6", "--average", "7", "--groups", groups_file,
                             files)
  fits <- lapply(files, function(f) korvel_file(f, spacing = 6, average = 7, cosinor = TRUE))
  by_group <- korvel_compare_groups(list(A = fits[1:4], B = fits[5:8]))
  mapping <- setNames(rep(c("A", "B"), each = 4), sub("\\.txt$", "", basename(files)))
  by_mapping <- korvel_compare_groups(fits, mapping)
  kinds <- korvel_columns(groups = TRUE)
  for (compared in list(by_group, by_mapping)) {
    expect_rows_as_cli(compared, expected[expected$file == "comparison", , drop = FALSE], kinds)
    expect_rows_as_cli(attr(compared, "populations"), expected[expected$file == "population", , drop = FALSE],
                       kinds)
    expect_match(attr(compared, "report"), "Groups compared (2 groups, 8 subjects, period 24 h):", fixed = TRUE)
  }
})

test_that("korvel_compare_series gives korvel-cli compare's row", {
  t <- seq(0, 47.5, by = 0.5)
  y1 <- 5 + 2 * cos(2 * pi * (t - 14) / 24) + 0.1 * sin(3.1 * t)
  y2 <- 6 + 1.5 * cos(2 * pi * (t - 16) / 24) + 0.1 * cos(2.3 * t)
  a <- file.path(dir, "a.csv")
  b <- file.path(dir, "b.csv")
  writeLines(c("hours,value", paste0(korvel:::.korvel_number_text(t), ",", korvel:::.korvel_number_text(y1))), a)
  writeLines(c("hours,value", paste0(korvel:::.korvel_number_text(t), ",", korvel:::.korvel_number_text(y2))), b)
  expected <- study_cli_rows("compare", "--format", "csv", a, b)
  row <- korvel_compare_series(t, y1, t, y2, 24, names = c(a, b))
  kinds <- vapply(row, function(v) if (is.character(v)) "text" else "number", character(1))
  expect_rows_as_cli(row, expected, kinds)
  expect_warning(korvel_compare_series(c(0, 1), c(1, 2), c(0, 1), c(1, 2)), "undetermined")
})
