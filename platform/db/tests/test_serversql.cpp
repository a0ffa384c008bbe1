// SQL databases: the same statements on an SQLite file and on PostgreSQL.
#include <gtest/gtest.h>
