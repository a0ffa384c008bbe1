#pragma once
// What the statistics take from the forest-unit library at a program's
// start: the named-property view that the workbook names are filled from.
// The printing program calls InstallStatisticsServices once at its start.

void InstallStatisticsServices();
