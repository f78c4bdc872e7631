# What a distribution's archive checks, sourced by the package checks: no error and no warning
# (information tags are shown), and none of the hardening flags missing, although lintian counts
# that as information only. $1 is the package file; fail() is the caller's.
lintian_check() {
  if ! command -v lintian >/dev/null; then
    echo "SKIP lintian: not installed (apt-get install lintian)"
    return
  fi
  local status=0 report
  report=$(lintian --fail-on error,warning --display-info "$1" 2>&1) || status=$?
  [[ -z $report ]] || echo "$report"
  [[ $status -eq 0 ]] || fail "lintian reports errors or warnings"
  ! grep -q 'hardening-' <<<"$report" || fail "lintian finds hardening flags missing"
  echo "lintian: no errors, no warnings, no hardening missing"
}
