# The library's in-process tests of the console program, built natively and
# for Windows alike; paths are relative to this folder.
set(unit_test_sources
  console_test.cpp
  match_test.cpp
  suspense_index_test.cpp
  two_pass_reference.cpp)

# The ranking tool's library on its fixtures in tests/fixtures/ranking/, built
# natively and for Windows alike; the pictures' tests read them back with
# libxml2, which only the native build has.
set(ranking_test_sources
  ranking/files_test.cpp
  ranking/flat_set_test.cpp
  ranking/match_record_test.cpp
  ranking/options_test.cpp
  ranking/text_test.cpp
  ranking/reading/csv_test.cpp
  ranking/reading/openfootball_test.cpp
  ranking/reading/international_test.cpp
  ranking/reading/load_test.cpp
  ranking/reading/match_keys_test.cpp
  ranking/reading/team_names_test.cpp
  ranking/rating/chances_test.cpp
  ranking/rating/groups_test.cpp
  ranking/rating/ranking_test.cpp
  ranking/rating/parallel_test.cpp
  ranking/rating/strength_test.cpp
  ranking/rating/calibration_test.cpp
  ranking/rating/suggestions_test.cpp
  ranking/writing/exports_test.cpp
  ranking/writing/picture_files_test.cpp
  ranking/writing/table_test.cpp
  ranking/texts_test.cpp)
