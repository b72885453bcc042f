# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of the other targets (windows-check.sh,
# wasm-check.sh): the golden files and the same cases through the target's
# tool and the Linux one, requiring the same bytes out.  The caller sets
#   check       its name, for the messages;
#   target      what the target is called ("Windows", "WebAssembly");
#   linux_cli   the Linux quillmar-es (an absolute path);
#   work        a scratch folder;
# and defines run_target, which runs the target's tool with its arguments.

# The golden files, as the Linux command-line tests check them.
check_golden_files() {
  local golden=tests/cli/golden checked=0
  local example=(100 15 50 10 .6 100 110 41)
  check_golden() {
    local file=$1
    shift
    if ! run_target "$@" | cmp -s - "$golden/$file"; then
      echo "$check: the $target tool with $* differs from $file:" >&2
      run_target "$@" | diff - "$golden/$file" >&2 || true
      exit 1
    fi
    checked=$((checked + 1))
  }
  check_golden example_two_sided.txt "${example[@]}"
  check_golden example_two_sided.txt --limits two-sided "${example[@]}"
  check_golden example_lower.txt --limits lower "${example[@]}"
  check_golden example_upper.txt --limits upper "${example[@]}"
  check_golden notes_two_lines.txt --notes $'The case was seen twice.\nSecond session after a week.' "${example[@]}"
  check_golden wide_value.txt 123456 15 50 10 0.6 100 110 41
  check_golden two_reports.txt --batch "$golden/two_rows.csv" --format report
  check_golden paired_t_worked_check.txt --paired-t 100 15 95 14 3.2 40 110 90
  check_golden paired_t_first_example.txt --paired-t 100 15 50 10 41.52274 100 110 41
  echo "$check: $checked golden files match."
}

# compare NAME FORMAT: $work/NAME.csv through both tools; every value,
# message and exit status must agree.
compare() {
  local name=$1 format=$2 status_linux=0 status_target=0
  (cd "$work" && "$linux_cli" --batch "$name.csv" --format "$format" >"$name.linux.out" 2>"$name.linux.err") ||
    status_linux=$?
  (cd "$work" && run_target --batch "$name.csv" --format "$format" >"$name.target.out" 2>"$name.target.err") ||
    status_target=$?
  local rows values
  rows=$(($(wc -l <"$work/$name.csv") - 1))
  values=$(tail -n +2 "$work/$name.linux.out" | tr ',' '\n' | wc -l)
  if [ "$status_linux" != "$status_target" ] || ! cmp -s "$work/$name.linux.out" "$work/$name.target.out" ||
    ! cmp -s "$work/$name.linux.err" "$work/$name.target.err"; then
    echo "$check: $name cases ($format) differ between Linux and $target" \
      "(exit status $status_linux and $status_target):" >&2
    diff "$work/$name.linux.out" "$work/$name.target.out" | head -20 >&2 || true
    diff "$work/$name.linux.err" "$work/$name.target.err" | head -20 >&2 || true
    exit 1
  fi
  echo "$check: $rows $name cases ($format): the same $values values, messages and exit status ($status_target)."
}

# compare_battery PATIENTS: a generated norm library (every kind of norm,
# the battery's correlations) and PATIENTS patients, a tenth of their scores
# missing, through both tools: the tests' figures and the base rates.
compare_battery() {
  local patients=$1 status_linux=0 status_target=0
  python3 bench/generate_battery.py "$work/battery" "$patients" 0.1
  (cd "$work/battery" && "$linux_cli" --norms norms.json --battery patients.csv >linux.out 2>linux.err) ||
    status_linux=$?
  (cd "$work/battery" && run_target --norms norms.json --battery patients.csv >target.out 2>target.err) ||
    status_target=$?
  if [ "$status_linux" != "$status_target" ] || ! cmp -s "$work/battery/linux.out" "$work/battery/target.out" ||
    ! cmp -s "$work/battery/linux.err" "$work/battery/target.err"; then
    echo "$check: the battery of $patients patients differs between Linux and $target" \
      "(exit status $status_linux and $status_target):" >&2
    diff "$work/battery/linux.out" "$work/battery/target.out" | head -20 >&2 || true
    exit 1
  fi
  echo "$check: a battery of $patients patients: the same $(($(wc -l <"$work/battery/linux.out") - 1)) rows" \
    "(every test's figures and the base rates) and exit status ($status_target)."
}
