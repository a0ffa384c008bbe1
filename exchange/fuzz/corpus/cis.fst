Lesni oblasti
2
KOD
NAZ
@
2
1@a
2@b
