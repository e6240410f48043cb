# korvel_figure draws the bytes korvel-cli --svg writes for the same data and options.

cli <- Sys.getenv("KORVEL_CLI")
extdata <- function(...) system.file("extdata", ..., package = "korvel")
svg_of <- function(path) rawToChar(readBin(path, "raw", file.size(path)))

cli_svg <- function(...) {
  out <- tempfile("svg")
  dir.create(out)
  expect_identical(system2(cli, c("--svg", out, ...), stdout = FALSE, stderr = FALSE), 0L)
  out
}

test_that("a study's series and study figures equal korvel-cli's files", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  files <- sort(dir(extdata("study"), "^s0.*\\.csv$", full.names = TRUE))
  groups_file <- extdata("study", "groups.csv")
  out <- cli_svg("--table", "--single-plotted", "--periodogram", "--figure-size", "page",
                 "--groups", groups_file, files)
  rows <- suppressWarnings(korvel_table(files, figures = TRUE))
  expect_true(is.list(rows$figure))
  for (i in seq_along(files)) {
    stem <- file.path(out, paste0(tools::file_path_sans_ext(basename(files[i])), "_activity"))
    expect_identical(korvel_figure(rows[i, ], size = "page"), svg_of(paste0(stem, ".svg")))
    expect_identical(korvel_figure(rows[i, ], "actogram", size = "page", single_plotted = TRUE),
                     svg_of(paste0(stem, ".actogram.svg")))
    expect_identical(korvel_figure(rows[i, ], "periodogram", size = "page"),
                     svg_of(paste0(stem, ".periodogram.svg")))
  }
  by_row <- rep(c("control", "shift"), each = 4)
  for (kind in c("profile", "clock", "acrophases")) {
    expected <- svg_of(file.path(out, paste0("study.", if (kind == "profile") "profiles" else kind, ".svg")))
    expect_identical(korvel_figure(rows, kind, size = "page", groups = read.csv(groups_file)), expected)
    expect_identical(korvel_figure(rows, kind, size = "page", groups = by_row), expected)
    # The figure follows its row: reordered rows are the same subjects in the same groups.
    back <- rev(seq_len(nrow(rows)))
    expect_identical(korvel_figure(rows[back, ][back, ], kind, size = "page", groups = by_row), expected)
  }
  written <- tempfile(fileext = ".svg")
  expect_identical(withVisible(korvel_figure(rows, "clock", size = "page", groups = by_row, file = written)),
                   list(value = written, visible = FALSE))
  expect_identical(svg_of(written), svg_of(file.path(out, "study.clock.svg")))
  expect_identical(dir(dirname(written), "\\.part$"), character(0))
})

test_that("a plain file's profile and typed values' equal korvel-cli's", {
  skip_if(cli == "", "KORVEL_CLI is not set")
  path <- extdata("heart_rate_6min.txt")
  out <- cli_svg(path)
  expected <- svg_of(file.path(out, "heart_rate_6min.svg"))
  expect_identical(korvel_figure(korvel_file(path, figures = TRUE)), expected)
  values <- as.numeric(readLines(path))
  expect_identical(korvel_figure(korvel_analyse(values, name = "heart_rate_6min.txt", figures = TRUE)),
                   expected)
})

test_that("a figure that cannot be drawn says why", {
  plain <- korvel_file(extdata("heart_rate_6min.txt"), figures = TRUE)
  files <- sort(dir(extdata("study"), "^s0.*\\.csv$", full.names = TRUE))
  rows <- suppressWarnings(korvel_table(files[1:3], figures = TRUE))
  expect_error(korvel_figure(plain, "actogram"), "no actogram: it needs an evenly spaced date-time table")
  expect_error(korvel_figure(korvel_file(extdata("heart_rate_6min.txt"))), "figures = TRUE")
  expect_error(korvel_figure(rows[1, ], "clock"), "of several rows")
  expect_error(korvel_figure(rows, "actogram"), "of one row")
  expect_error(korvel_figure(plain, "pie"), "kind must be")
  expect_error(korvel_figure(plain, size = "a4"), "size must be")
  expect_error(korvel_figure(rows, "clock", groups = c("a", "b")), "2 groups for 3 rows")
  expect_error(korvel_figure(rows, "clock", groups = c("a", NA, "b")), "group 2 is missing")
  # A row whose file could not be read keeps no series; one saved and read back, none either.
  failed <- suppressWarnings(korvel_file(tempfile(), figures = TRUE))
  expect_error(korvel_figure(failed), "keeps no series to draw")
  saved <- tempfile()
  saveRDS(plain, saved)
  expect_error(korvel_figure(readRDS(saved)), "keeps no series to draw")
  expect_error(korvel_figure(plain, file = file.path(tempfile(), "such.svg")), "its folder does not exist")
})
