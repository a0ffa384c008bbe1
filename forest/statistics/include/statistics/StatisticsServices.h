#pragma once
// What the statistics lend the forest-unit library at a program's start: the
// named-property view that the workbook names are filled from, and the
// species of the recognised-stand list (ZkrUznDr). The printing program
// calls InstallStatisticsServices once at its start.

void InstallStatisticsServices();
