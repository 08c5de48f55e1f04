function S = normalform(M, varargin)
%NORMALFORM  Normal form of a symplectic Taylor map: tunes, amplitude detuning, chromaticity, resonance driving terms.
%   S = normalform(M) brings the tpoly map M (a one-turn map, a Poincare
%   map, the time-T map of a Hamiltonian flow) to its normal form: the
%   coordinates in which the motion is a rotation whose angle depends on
%   the amplitudes and the parameters only. M maps 2m phase-space variables
%   x1, p1, x2, p2, ..., xm, pm, its leading sub-vectors, and has 2m
%   components (a column, M(:)); further trailing sub-vectors are
%   parameters, carried unchanged, as for mapinv.
%
%   M must fix the origin at the parameters 0: M(0, 0) = 0. For a map
%   with a fixed point a elsewhere, re-expand about it first:
%   normalform(translate(M, a) - a). With parameters, M(0, p) may differ
%   from 0: the fixed point moving with p (the closed orbit moving with
%   the momentum deviation) is found to the order of M and is part of S.A.
%
%   Conventions. The normalizing map A takes the normalized coordinates
%   (X1, P1, ..., Xm, Pm) to the coordinates of M. In normalized
%   coordinates the linear motion of mode i is the clockwise rotation
%     (X, P) -> (X cos mu + P sin mu, -X sin mu + P cos mu),  mu = 2 pi nu_i,
%   the matrix [cos mu, sin mu; -sin mu, cos mu]. The action is
%   J_i = (X_i^2 + P_i^2)/2 and the angle phi_i is given by
%   X_i = sqrt(2 J_i) cos(phi_i), P_i = -sqrt(2 J_i) sin(phi_i), so that
%   phi_i advances by 2 pi nu_i per turn. The resonance basis is
%   h_i+ = X_i - i P_i = sqrt(2 J_i) exp(i phi_i) and
%   h_i- = X_i + i P_i = sqrt(2 J_i) exp(-i phi_i). The Poisson bracket is
%   that of the pairs (X_i, P_i): {f, g} = sum_i df/dX_i dg/dP_i -
%   df/dP_i dg/dX_i, and the Lie operator is :f: g = {f, g}; exp(:f:) is
%   the map Z -> sum_k :f:^k Z / k!, the time-1 flow of the field
%   (-df/dP_i, df/dX_i). The linear part of A is symplectic (its columns
%   normalized with the symplectic form of the pairs (x_i, p_i)) and, for
%   an uncoupled map, in Courant-Snyder form per plane: x_i depends on X_i
%   only, x_i = sqrt(beta_i) X_i, p_i = -(alpha_i X_i + P_i)/sqrt(beta_i).
%
%   The result S is a struct:
%     S.tunes  1-by-m fractional tunes at the origin, each in (0, 1). Each
%              mode is assigned to one plane, one to one, so that the sum
%              of the planes' shares of their modes' actions is largest
%              (ties to the lower plane index); mode i is the mode of
%              plane i, and that order holds in every field. The share of
%              plane j in a mode is Im(conj(w_xj) w_pj), w = A_lin [1; i]
%              the mode's eigenvector (the shares add up to 1).
%     S.tune   m-by-1 tpoly nu_i(J, p) in the variables (J1..Jm |
%              parameters), sub-vectors [m; the parameter sub-vectors of
%              M], of order D-1: the coefficient of J^j p^k is computed
%              where 2|j| + |k| <= D-1 and is zero elsewhere (the terms
%              above need terms of M above D); constant(S.tune) = S.tunes.'.
%     S.anh    m-by-m matrix d nu_i / d J_j at J = 0, p = 0 (first-order
%              amplitude detuning); NaN for D < 3, where M holds no term
%              that fixes it.
%     S.A      the normalizing map, a tpoly with the components,
%              variables and order of M: M o A = A o R to the order of M
%              (with parameters compose(M, [S.A; p]) = compose(S.A,
%              [S.R; p]), p the parameter variables).
%     S.R      the normal form map, the same layout: R rotates mode i by
%              the angle 2 pi nu_i(J, p) and commutes with its linear
%              part, unless resonances are kept.
%     S.gen    the generator of the nonlinear part of A: a scalar complex
%              tpoly in the resonance basis (h1+, h1-, ..., hm+, hm- |
%              parameters), with the sub-vectors of M and the order D+1,
%              such that A = A_lin o exp(:S.gen:) with one exponent, A_lin
%              the linear part of A (and the parametric fixed point). It
%              holds no term that commutes with the rotation: the
%              resonance driving terms are f_jklm = coeff(S.gen, [j k l m])
%              (the term h1+^j h1-^k h2+^l h2-^m). For one thin kick
%              K = exp(:-V:), V = sum_a v_a h^a (p -> p - dV/dx), seen
%              just before it, M = Rot o K (the kick, then the rotation),
%              to first order f_a = v_a / (1 - exp(i q.mu)), q the term's
%              phase vector, q_i = a_i+ - a_i-.
%
%   Options, as name-value pairs:
%     'resonances', R  rows of integer vectors (a_1, ..., a_m), a_i for
%              mode i in the order of S.tunes: the terms whose phase vector
%              is an integer combination of rows of R are kept in R, not
%              removed (near a resonance); R then commutes with the
%              rotation only up to those terms, and no check is made of
%              those resonances.
%     'restol', t      (default 1e-8) the normal form needs
%              |1 - exp(2 pi i a.nu)| > t for every integer vector a with
%              1 <= |a|_1 <= D+1 that is not kept, and nu_i not 0 or 1/2,
%              nu_i ~= nu_j, nu_i + nu_j ~= 1 always; else the error
%              polytrunc:normalform:resonance names the resonance.
%     'symptol', s     (default 1e-9) M must be symplectic to s: the
%              coefficients of degree j of J_M' * Jsym * J_M - Jsym (to the
%              order D-1 of the Jacobian J_M) at most s times the sum over
%              a + b = j of |J_a| |J_b|, |J_a| the largest coefficient of
%              degree a of J_M. Maps from numerical
%              integration are symplectic only to about the integrator's
%              tolerance: raise s for them.
%   A linear part with an eigenvalue off the unit circle stops with
%   polytrunc:normalform:unstable, which names it. Non-symplectic maps
%   (damping) are not handled: they stop with polytrunc:normalform:symplectic.
%
%   Method. With parameters, the fixed point z*(p) is found first, one
%   degree in p per iteration. The linear part is normalized from its
%   eigenvectors; then the map in the resonance basis, h -> Lambda h + ...,
%   is normalized degree by degree: at map degree k the terms of degree k
%   of exp(:G:)^-1 o N o exp(:G:) (N the map in normalized coordinates, G
%   the generator so far) are divided by the eigenvalue of their
%   component; their non-kept part is that of :g: h, and the generator
%   term -g_a h^a / (1 - exp(i q.mu)) of degree k+1 removes it, leaving the
%   lower degrees unchanged. The degree k comes from Lie series of Z and of
%   W o N (W = exp(:G:)^-1, the inverse transformation) carried degree by
%   degree, each degree of a series formed once, and from the compositions
%   of W's degrees with N, which add up to one composition. In Octave a map
%   of 6 variables and order 6 costs about 4 compositions of the map with
%   itself, one of 4 variables and order 8 about 6: most of the rest is
%   interpreter time, and the tables that depend on the shape alone are
%   built on the first call of a shape and kept.
%
%   Example
%     % A rotation by 2 pi 0.28 followed by a thin octupole p -> p - k x^3:
%     % d nu / d J = 3 k / (8 pi).
%     z = tpoly(2, 5);  mu = 2*pi*0.28;  k = 0.3;
%     rot = [cos(mu), sin(mu); -sin(mu), cos(mu)] * z;
%     M = [rot(1); rot(2) - k * rot(1)^3];
%     S = normalform(M);
%     S.tunes                     % 0.28
%     S.anh - 3 * k / (8 * pi)    % 0, to rounding
%
%   See also MAPINV, FLOW, LIE, COMPOSE, TRANSLATE.
  [Rkeep, restol, symptol] = options(varargin);
  if ~isreal(M.c)
    error('polytrunc:normalform:complex', ['normalform: M must be a real map; the normal form ', ...
          'of a complex map is not defined here.']);
  end
  m2 = size(M.c, 1);
  lead = find(cumsum(M.n) == m2, 1);
  if isempty(lead) || m2 == 0 || mod(m2, 2) ~= 0 || ~(M.sz(1) == m2 && M.sz(2) == 1 || M.sz(1) == 1 && M.sz(2) == m2)
    error('polytrunc:normalform:components', ['normalform: M must be a column of 2m components, ', ...
          'as many as its leading sub-vectors have variables (x1, p1, ..., xm, pm; trailing ', ...
          'sub-vectors are parameters); its %d components match no leading sub-vectors of [%s] ', ...
          'of an even count.'], m2, num2str(M.n.'));
  end
  m = m2 / 2;
  D = M.d;
  if D < 1
    error('polytrunc:normalform:order', 'normalform: M of order 0 has no linear part; give a map of order 1 or more.');
  end
  N = sum(M.n);
  M.sz = [m2 1];
  L = M.c(:, 2:m2 + 1);
  if any(abs(M.c(:, 1)) > 100 * eps * max(1, max(abs(L(:)))))
    error('polytrunc:normalform:fixedpoint', ['normalform: M(0, 0) must be 0 (a fixed point at ', ...
          'the origin); for a fixed point a elsewhere call normalform(translate(M, a) - a).']);
  end
  % A constant part at the rounding of the linear part counts as zero.
  M.c(:, 1) = 0;
  n = M.n(:);
  nn = numel(n);
  np = N - m2;
  TB = nf_tables(n, m, D);
  E = TB.E;
  first = TB.first;
  nc = TB.nc;
  Jsym = kron(eye(m), [0 1; -1 0]);
  check_symplectic(M, m, lead, D, symptol, TB, Jsym);
  [Alin, lam, nu] = linear_modes(L, m, Jsym);
  lattice = nf_echelon(Rkeep, m);
  check_resonances(nu, lattice, restol, TB);

  % The identity map over the variables of M.
  x = M;
  x.c = zeros(N, nc);
  x.c(:, 2:N + 1) = eye(N);
  x.sz = [N 1];
  zs = fixed_point(M, x, L, m2, D);
  % The map in normalized coordinates, Z -> Alin^-1 M1(Alin Z), M1 the map
  % about the parametric fixed point.
  AlinInv = -Jsym * Alin.' * Jsym;
  HZ = zeros(m2, nc);
  if any(zs(:))
    inner = x;
    inner.c(1:m2, :) = Alin * inner.c(1:m2, :) + zs;
    H1 = compose(M, inner);
    HZ = AlinInv * (H1.c - zs);
  else
    % A linear inner map keeps degrees: no composition needed.
    Tlin = eye(N);
    Tlin(1:m2, 1:m2) = Alin;
    HZ(:, 2:nc) = AlinInv * nf_linear_substitution(M.c(:, 2:nc), n, [1 D], Tlin);
  end
  mu = angle(lam(1:2:end));
  Rot = zeros(m2);
  for i = 1:m
    Rot(2 * i - 1:2 * i, 2 * i - 1:2 * i) = [cos(mu(i)), sin(mu(i)); -sin(mu(i)), cos(mu(i))];
  end
  % h = C Z is the resonance basis. The changes of variables between Z and
  % h act plane by plane: one sparse matrix per degree each (cached).
  C = kron(eye(m), [1, -1i; 1, 1i]);
  Cinv = kron(eye(m), [0.5, 0.5; 0.5i, -0.5i]);
  toH = TB.toH;
  toZ = TB.toZ;
  % f o Rot: the h-basis coefficients of f times exp(i q.mu), q the phase.
  ph = exp(1i * ((E(:, 1:2:m2) - E(:, 2:2:m2)) * mu(:))).';

  % Each term t of component c at the monomial b of R, divided by the
  % eigenvalue of c, is that of :g: h_c, g = g_a h^a with a = b + u_c'
  % (u_c' the conjugate variable of c): :g: h_j+ = -2i dg/dh_j-,
  % :g: h_j- = 2i dg/dh_j+. The factor g_a / t of each (c, b) holds the
  % divisor 1 - exp(i q.mu) of a's phase q and 1/lambda_c.
  if isempty(lattice)
    removed = TB.moved;
  else
    removed = reshape(~nf_in_lattice(lattice, TB.qc), nc, m2).';
  end
  factor = -TB.factor ./ reshape(1 - exp(1i * (TB.qc * mu(:))), nc, m2).' ./ lam;
  % Kept terms (divisor 0 for a zero phase) form no generator term.
  factor(~removed) = 0;

  % R = exp(:G:)^-1 o H o exp(:G:) in Z, degree by degree: with
  % W = exp(:-G:) Z = sum_n (-1)^n S_n / n!, S_n = :G:^n Z, and U = W o H,
  %   R = exp(:G:) U = sum_n T_n / n!,  T_n = :G:^n U.
  % The degree k of S_n and T_n (n >= 2) needs G up to degree k and the
  % degrees below k only, all final; so does U's degree k, the degrees
  % j < k of W composed with H and the degree k of W composed with H's
  % linear part Rot. The generator's degree k+1 enters linearly, through
  % S_1, T_1 and U: it is set from the terms without it and added after.
  % Each degree j of W, once final, is composed with H for all degrees
  % above j: the compositions add up to one of W with H. The series sit in
  % one stack, S_p in block 2p-1 and T_(p-1) in block 2p, so that one Lie
  % derivative of blocks 1..2(k-1) gives blocks 3..2k at degree k.
  Lst = zeros(2 * D * m2, nc);
  Lst(m2 + 1:2 * m2, :) = HZ;
  VG = zeros(N, nc);
  Gh = complex(zeros(1, first(end) - 1));
  Rh = complex(zeros(m2, nc));
  Rh(:, 2:m2 + 1) = diag(lam);
  Rz = zeros(m2, nc);
  Rz(:, 2:m2 + 1) = HZ(:, 2:m2 + 1);
  LH = HZ(:, 2:m2 + 1);
  nfm = [zeros(nn, 1), n];
  ng = [n, n];
  innerc = [HZ(:, 2:nc); zeros(np, nc - 1)];
  innerc(m2 + 1:N, m2 + 1:N) = eye(np);
  % Rows 1..m2: the weights (-1)^p / p! of the blocks S_p (W); rows
  % m2+1..2m2: 1 / (p-1)! of the blocks T_(p-1) (R).
  fact = cumprod([1, 1:D]);
  ws = zeros(1, 2 * D);
  ws(1:2:end) = (-1) .^ (1:D) ./ fact(2:D + 1);
  wt = zeros(1, 2 * D);
  wt(2:2:end) = 1 ./ fact(1:D);
  weights = [kron(ws, eye(m2)); kron(wt, eye(m2))];
  for k = 2:D
    cols = first(k + 1):first(k + 2) - 1;
    if k >= 3
      % The blocks of p >= 3 start at degree 3: a call of their own skips
      % the products of their zero low degrees.
      split = min(k - 1, 2 + 2 * (k < 5));
      nfm(1, 1) = 2 * split * m2;
      Lk = liedv(Lst(1:2 * split * m2, 2:first(k + 1) - 1), nfm, [1 k - 1], ...
                 VG(:, first(3):first(k + 1) - 1), ng, [2 k - 1], [k k]);
      if split < k - 1
        nfm(1, 1) = 2 * (k - 1 - split) * m2;
        Lk = [Lk; liedv(Lst(2 * split * m2 + 1:2 * (k - 1) * m2, first(4):first(k + 1) - 1), ...
                        nfm, [3 k - 1], VG(:, first(3):first(k) - 1), ng, [2 k - 2], [k k])];
      end
      Lst(2 * m2 + 1:2 * k * m2, cols) = Lk;
      sums = weights(:, 2 * m2 + 1:2 * k * m2) * Lk;
      wk = sums(1:m2, :);
      wkh = (wk * toH{k + 1}) .* ph(cols);
      t = C * ((Lst(m2 + 1:2 * m2, cols) + sums(m2 + 1:end, :)) * toH{k + 1} + wkh);
    else
      wk = zeros(m2, numel(cols));
      wkh = complex(wk);
      t = C * (Lst(m2 + 1:2 * m2, cols) * toH{k + 1});
    end
    gone = removed(:, cols) & t ~= 0;
    gnew = t .* factor(:, cols);
    % The new generator terms cancel the removed terms of R exactly.
    t(gone) = 0;
    Rh(:, cols) = t;
    if any(gone(:))
      % Each generator monomial is reached from every component it moves;
      % the values agree for a symplectic map, and their mean is kept.
      top = first(k + 2):first(k + 3) - 1;
      counts = TB.gather{k} * gone(:);
      Gh(top) = Gh(top) + ((TB.gather{k} * (gnew(:) .* gone(:))) ./ max(counts, 1)).';
      % The field (-dG/dP_i, dG/dX_i) of the new degree: S_1 = :G: Z.
      Vk = reshape(real(TB.field{k} * Gh(top).'), m2, numel(cols));
      VG(1:m2, cols) = Vk;
      Lst(1:m2, cols) = Vk;
      wk = wk - Vk;
      wkh = wkh - (Vk * toH{k + 1}) .* ph(cols);
      Lst(3 * m2 + 1:4 * m2, cols) = Lst(3 * m2 + 1:4 * m2, cols) + LH * Vk;
    end
    Lst(m2 + 1:2 * m2, cols) = Lst(m2 + 1:2 * m2, cols) + real(wkh * toZ{k + 1});
    if k < D && any(wk(:))
      nfm(1, 1) = m2;
      dmax = D - k + 1;
      Lst(m2 + 1:2 * m2, first(k + 2):nc) = Lst(m2 + 1:2 * m2, first(k + 2):nc) + ...
          subst(wk, nfm, [k k], innerc(:, 1:first(dmax + 2) - 2), ng, [1 dmax], [k + 1, D]);
    end
  end

  if D >= 2
    Rz(:, first(3):nc) = real(Cinv * (Rh(:, first(3):nc) * TB.toZhigh));
  end
  % A = Alin o exp(:G:) about the fixed point, exp(:G:) Z = sum_p S_p / p!.
  Ez = zeros(m2, nc);
  Ez(:, 2:m2 + 1) = eye(m2);
  for p = 1:D - 1
    Ez = Ez + Lst((2 * p - 2) * m2 + 1:(2 * p - 1) * m2, :) / fact(p + 1);
  end
  A = x;
  A.c = Alin * Ez + zs;
  A.sz = [m2 1];
  R = x;
  R.c = Rz;
  R.sz = [m2 1];
  G = x;
  G.c = Gh;
  G = with_order(G, D + 1);
  G.sz = [1 1];

  tune = tune_map(R, Rh, lam, nu, n, lead, m, D, TB);
  anh = nan(m, m);
  if D >= 3
    anh = tune.c(:, 2:m + 1);
  end
  S = struct('tunes', nu, 'tune', tune, 'anh', anh, 'A', A, 'R', R, 'gen', G);
end

function [Rkeep, restol, symptol] = options(args)
  Rkeep = zeros(0, 0);
  restol = 1e-8;
  symptol = 1e-9;
  if mod(numel(args), 2) ~= 0
    error('polytrunc:normalform:options', ['normalform: options come as name-value pairs: ', ...
          '''resonances'', R, ''restol'', t, ''symptol'', s.']);
  end
  for k = 1:2:numel(args)
    name = args{k};
    value = args{k + 1};
    if ~ischar(name)
      name = '';
    end
    switch lower(name)
    case 'resonances'
      if ~isnumeric(value) || ~isreal(value) || any(value(:) ~= fix(value(:))) || ndims(value) > 2
        error('polytrunc:normalform:resonances', ['normalform: ''resonances'' takes a matrix ', ...
              'of integer rows (a_1, ..., a_m), one resonance a.nu = integer per row.']);
      end
      Rkeep = double(value);
    case 'restol'
      restol = positive(value, 'restol');
    case 'symptol'
      symptol = positive(value, 'symptol');
    otherwise
      error('polytrunc:normalform:options', ['normalform: unknown option; the options are ', ...
            '''resonances'', ''restol'' and ''symptol''.']);
    end
  end
end

function v = positive(v, name)
  if ~isnumeric(v) || ~isscalar(v) || ~isreal(v) || ~(v > 0) || ~isfinite(v)
    error('polytrunc:normalform:options', 'normalform: ''%s'' takes one positive number.', name);
  end
  v = double(v);
end

function check_symplectic(M, m, lead, D, symptol, TB, Jsym)
% J_M' Jsym J_M = Jsym at every point, to the order D-1 of the Jacobian;
% its degree D would need degree D+1 of M.
  m2 = 2 * m;
  n = M.n(:);
  nn = numel(n);
  dJ = D - 1;
  nf = [zeros(nn, 1), n];
  nf(1, 1) = m2;
  nj = [n(1:lead); zeros(nn - lead, 1)];
  % Row (r-1)*m2 + c: d M_r / d z_c, the Jacobian row by row.
  Jz = gradmat(M.c, nf, [0 D], nj, [0 dJ]);
  % Jsym J_M: rows 2i-1 and 2i of J_M become rows 2i and -(2i-1).
  blk = reshape(1:m2 * m2, m2, m2);
  swap = (1:m2) + 1 - 2 * (mod(1:m2, 2) == 0);
  sgn = 1 - 2 * (mod(1:m2, 2) == 0);
  K = Jz(reshape(blk(:, swap), [], 1), :) .* reshape(ones(m2, 1) * sgn, [], 1);
  Jt = Jz(reshape(blk.', [], 1), :);
  nfp = [zeros(nn, 2), n];
  nfp(1, 1:2) = [m2 m2];
  W = polprod(Jt, nfp, [0 dJ], K, nfp, [0 dJ], [0 dJ]);
  W(:, 1) = W(:, 1) - reshape(Jsym.', [], 1);
  % Degree j against sum over a + b = j of |J_a| |J_b|, |J_a| the largest
  % coefficient of degree a of the Jacobian: the size of the products that
  % form it, and the scale of their rounding.
  first = TB.first;
  mags = zeros(1, dJ + 1);
  wmax = zeros(1, dJ + 1);
  cmax = max(abs(Jz), [], 1);
  wcol = max(abs(W), [], 1);
  for j = 0:dJ
    c = first(j + 1):first(j + 2) - 1;
    mags(j + 1) = max(cmax(c));
    wmax(j + 1) = max(wcol(c));
  end
  scale = zeros(1, dJ + 1);
  for j = 0:dJ
    scale(j + 1) = sum(mags(1:j + 1) .* mags(j + 1:-1:1));
  end
  err = max(wmax ./ max(scale, realmin));
  if err > symptol
    error('polytrunc:normalform:symplectic', ['normalform: M is not symplectic to the tolerance ', ...
          '%g (a coefficient of J_M''*Jsym*J_M - Jsym reaches %g of the scale of its degree); normalform handles ', ...
          'symplectic maps only, not damped ones. For a map from numerical integration raise ', ...
          'the tolerance with normalform(M, ''symptol'', s).'], symptol, err);
  end
end

function [Alin, lam, nu] = linear_modes(L, m, Jsym)
% The eigenvector w of e^(i mu) with Im(conj(w_x) w_p) summed over the
% planes equal to 1 is A_lin [1; i] for the mode's pair (X, P): the
% clockwise rotation has the eigenvector [1; i] of e^(i mu).
  m2 = 2 * m;
  [W, Lam] = eig(L);
  ev = diag(Lam);
  off = abs(abs(ev) - 1);
  [worst, at] = max(off);
  if worst > 1e-6
    error('polytrunc:normalform:unstable', ['normalform: the linear part of M is unstable: its ', ...
          'eigenvalue %s has modulus %.15g, not 1; a normal form of rotations needs a stable ', ...
          'fixed point.'], num2str(ev(at), 15), abs(ev(at)));
  end
  s = real(sum(conj(W) .* (Jsym * W), 1).' / 2i);
  pick = find(s > 0 & imag(ev) ~= 0);
  if numel(pick) ~= m
    error('polytrunc:normalform:resonance', ['normalform: the linear part of M has a tune at 0 ', ...
          'or 1/2 or two equal tunes (eigenvalues %s); the normal form needs distinct tunes ', ...
          'off the integers and half-integers.'], num2str(ev.', 6));
  end
  W = W(:, pick) ./ sqrt(s(pick)).';
  ev = ev(pick);
  share = imag(conj(W(1:2:m2, :)) .* W(2:2:m2, :));   % planes-by-modes
  % All assignments, mode k to plane P(r, k), in lexicographic order, so
  % that of equal totals the first gives the lower planes to the first
  % modes.
  P = sortrows(perms(1:m));
  totals = sum(share(P + m * (0:m - 1)), 2);
  best = -inf;
  for r = 1:size(P, 1)
    if totals(r) > best + 1e-12
      best = totals(r);
      plane = P(r, :);
    end
  end
  [~, order] = sort(plane);
  W = W(:, order);
  ev = ev(order);
  Alin = zeros(m2, m2);
  for i = 1:m
    w = W(:, i);
    if abs(w(2 * i - 1)) > 1e-12 * norm(w)
      w = w * exp(-1i * angle(w(2 * i - 1)));
    else
      w = w * exp(1i * (pi / 2 - angle(w(2 * i))));
    end
    Alin(:, 2 * i - 1) = real(w);
    Alin(:, 2 * i) = imag(w);
  end
  nu = mod(angle(ev.') / (2 * pi), 1);
  lam = zeros(m2, 1);
  lam(1:2:m2) = exp(2i * pi * nu);
  lam(2:2:m2) = exp(-2i * pi * nu);
end

function check_resonances(nu, lattice, restol, TB)
% Linear conditions first: they cannot be kept.
  name = resonance_near(TB.reslin, nu, restol);
  if ~isempty(name)
    error('polytrunc:normalform:resonance', ['normalform: the tunes [%s] are within restol = %g ', ...
          'of the resonance %s, where the linear part cannot be normalized; move the tunes.'], ...
          num2str(nu, 10), restol, name);
  end
  a = TB.resvec;
  if ~isempty(lattice)
    a = a(~nf_in_lattice(lattice, a), :);
  end
  name = resonance_near(a, nu, restol);
  if ~isempty(name)
    error('polytrunc:normalform:resonance', ['normalform: the tunes [%s] are within restol = %g ', ...
          'of the resonance %s; move the tunes, or keep its terms with ', ...
          'normalform(M, ''resonances'', [%s]).'], num2str(nu, 10), restol, name, ...
          num2str(resonance_row(a, nu, restol)));
  end
end

function name = resonance_near(a, nu, restol)
  name = '';
  row = resonance_row(a, nu, restol);
  if isempty(row)
    return;
  end
  name = sprintf('a = [%s] (a.nu = %.10g, |1 - exp(2 pi i a.nu)| = %.3g)', num2str(row), ...
                 row * nu(:), abs(1 - exp(2i * pi * (row * nu(:)))));
end

function row = resonance_row(a, nu, restol)
  row = [];
  if isempty(a)
    return;
  end
  dist = abs(1 - exp(2i * pi * (a * nu(:))));
  [low, at] = min(dist);
  if low <= restol
    row = a(at, :);
  end
end

function zs = fixed_point(M, x, L, m2, D)
% The fixed point z*(p) = M(z*(p), p) as a tpoly in p: the iteration
% z <- z - (L - I)^-1 (M(z, p) - z) gains one degree in p per step.
  zs = zeros(m2, size(M.c, 2));
  if sum(M.n) == m2
    return;
  end
  K = inv(L - eye(m2));
  inner = x;
  for it = 1:D
    inner.c(1:m2, :) = zs;
    Mz = compose(M, inner);
    step = K * (Mz.c - zs);
    zs = zs - step;
    if ~any(step(:))
      break;
    end
  end
end

function tune = tune_map(Rz, Rh, lam, nu, n, lead, m, D, TB)
% In R, h_j+ -> h_j+ c_j(J, p) with c_j = exp(2 pi i nu_j(J, p)); the
% monomial h_j+ (h+ h-)^j p^k of degree 1 + 2|j| + |k| <= D gives the
% coefficient of J^j p^k with (h_i+ h_i-) = 2 J_i (the tables in TB.tune).
  nT = [m; n(lead + 1:end)];
  TT = TB.tune;
  nct = size(TT.weight, 1);
  c = complex(zeros(m, nct));
  for j = 1:m
    c(j, TT.at{j}) = Rh(2 * j - 1, TT.sel{j}) .* TT.scale{j} / lam(2 * j - 1);
  end
  % log c_j = log lambda_j + log(1 + delta), delta = c_j / lambda_j - 1
  % without constant term: the series ends at the order D-1.
  c(:, 1) = 0;
  L = complex(zeros(m, nct));
  for k = D - 1:-1:1
    L(:, 1) = L(:, 1) + (-1) ^ (k + 1) / k;
    L = tpolymul(L, c, nT, D - 1);
  end
  t = real(L / (2i * pi));
  t(:, 1) = nu(:);
  t(:, TT.weight > D - 1) = 0;
  tune = Rz;
  tune.c = t;
  tune = with_order(tune, D - 1, nT);
  tune.sz = [m 1];
end

%!test
%! % the example of the help text: a thin octupole after a rotation
%! z = tpoly (2, 5);  mu = 2*pi*0.28;  k = 0.3;
%! rot = [cos(mu), sin(mu); -sin(mu), cos(mu)] * z;
%! M = [rot(1); rot(2) - k * rot(1)^3];
%! S = normalform (M);
%! assert (S.tunes, 0.28, 1e-14);
%! assert (S.anh, 3 * k / (8 * pi), 1e-14);
%! assert (coeffs (compose (M, S.A)), coeffs (compose (S.A, S.R)), 1e-14);
