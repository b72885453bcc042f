# SPDX-License-Identifier: GPL-3.0-or-later
# The four 95% limits per case (par_l, par_u and the two Z-OP limits) with R's
# own non-central t: uniroot on pt(observed, df, ncp) - p in the
# non-centrality, to 1e-6.  Timed against quillmar-es --batch by
# run_batch_bench.sh; writes the limits as CSV for comparison.
#
# Usage: Rscript batch_limits.R cases.csv limits_out.csv
args <- commandArgs(trailingOnly = TRUE)
cases <- read.csv(args[1], colClasses = c(id = "character"))

started <- proc.time()
n <- cases$n
df <- n - 2
slope <- cases$sd_y / cases$sd_x * cases$r_xy
predicted <- slope * cases$case_x + (cases$mean_y - slope * cases$mean_x)
discrepancy <- cases$case_y - predicted
se_est <- sqrt((1 - cases$r_xy^2) * (n - 1) / (n - 2)) * cases$sd_y
theta <- (cases$case_x - cases$mean_x)^2 / (cases$sd_x^2 * (n - 1)) + 1 / n
cdivtheta <- -abs(discrepancy) / se_est / sqrt(theta)
observed <- discrepancy / se_est / sqrt(theta)

find_ncp <- function(obs, df, p) {
  # pt(obs, df, ncp) falls as ncp grows; the root is where it equals p.
  uniroot(function(ncp) pt(obs, df, ncp) - p, interval = c(-1, 1), extendInt = "downX",
          tol = 1e-6)$root
}

limits <- suppressWarnings(t(vapply(seq_len(nrow(cases)), function(i) {
  c(par_l = find_ncp(cdivtheta[i], df[i], 0.975),
    par_u = find_ncp(cdivtheta[i], df[i], 0.025),
    ZOPLower = sqrt(theta[i]) * find_ncp(observed[i], df[i], 0.975),
    ZOPUpper = sqrt(theta[i]) * find_ncp(observed[i], df[i], 0.025))
}, numeric(4))))
elapsed <- (proc.time() - started)[["elapsed"]]

write.csv(data.frame(id = cases$id, limits), args[2], row.names = FALSE)
cat(sprintf("R uniroot/pt: %d cases, 4 limits each, %.2f s (inside R)\n", nrow(cases), elapsed))
