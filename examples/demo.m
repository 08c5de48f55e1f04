% Demonstration of the toolbox: counting monomials.
printf("Monomials of degree d in n variables, ntrm(n, d):\n");
printf("   n |");
printf(" d=%-6d", 0:6);
printf("\n");
for n = 1:6
  printf("  %2d |", n);
  printf(" %-8d", arrayfun(@(d) ntrm(n, d), 0:6));
  printf("\n");
end
printf("\nA Taylor map of order 8 in 6 variables has ntrmsum(6, 0, 8) = %d coefficients per component.\n", ...
       ntrmsum(6, 0, 8));
printf("binom(10, 4) = %d, binom(-2, 3) = %d\n", binom(10, 4), binom(-2, 3));
