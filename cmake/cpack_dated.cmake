# Read by cpack before it installs the files it packs: the tools it runs
# there (strip, which writes a time into a Windows program's header) take
# the release's date from SOURCE_DATE_EPOCH instead of the time of the run.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_ZEPHRIN_SOURCE_DATE_EPOCH})
