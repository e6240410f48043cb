# Rows of the package against korvel-cli's CSV read as text: the same columns and, each
# figure shown as the shortest text that reads back to the double (the CSV's form, written
# by the core), the same text, so that R's own parser plays no part.
expect_rows_as_cli <- function(rows, expected, kinds) {
  expect_identical(names(rows), names(expected))
  expect_identical(nrow(rows), nrow(expected))
  for (name in names(rows)) {
    text <- expected[[name]]
    value <- rows[[name]]
    shown <- switch(kinds[[name]],
      number = korvel:::.korvel_number_text(value),
      flag = ifelse(value, "TRUE", "FALSE"),
      value)
    # NA stands for both an empty field and "NA" (asked for, undetermined).
    shown[is.na(shown)] <- ifelse(text[is.na(shown)] == "NA", "NA", "")
    expect_identical(shown, text, label = name)
  }
}
