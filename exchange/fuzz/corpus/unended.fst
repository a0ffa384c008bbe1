@
&
2
ODD