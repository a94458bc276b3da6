// The span renderers' inner loops over a stretch of pixels: the gate's verdicts, the texture's
// samples and the effect, each one branch-free loop that the compiler vectorises. Included once
// per instruction set by GESpansComun.h inside its own namespace with KSTV_ISA naming the target.
// No include guard: this file is meant to be included more than once.

struct Nucleos {
    // Pixels handled per stretch.
    static constexpr int32_t kTramo = 256;

#ifdef KSTV_VECTOR
    // Whole vectors of 16-bit lanes.
    using V = uint16_t __attribute__((vector_size(sizeof(KSTV_VECTOR))));
    static constexpr int32_t kLanes = int32_t(sizeof(V) / 2);

    static KSTV_ISA V Carga(const uint16_t* p) {
        V x;
        std::memcpy(&x, p, sizeof(V));
        return x;
    }
    template <bool Suma> static KSTV_ISA V Sat(V a, V b) {
        if constexpr (Suma)
            return V(KSTV_OP(adds_epu16)(KSTV_VECTOR(a), KSTV_VECTOR(b)));
        else
            return V(KSTV_OP(subs_epu16)(KSTV_VECTOR(a), KSTV_VECTOR(b)));
    }
    // The effect on a vector of pixels. The saturating ones move each channel to the top of a
    // lane, where the processor's saturating add and subtract pin it.
    template <class Efecto> static KSTV_ISA V EfectoV(V x, V y) {
        if constexpr (Efecto::kCopia) {
            return y;
        } else if constexpr (Efecto::kSatura == 0) {
            return ((y >> 1) & uint16_t(0x7BEF)) + ((x >> 1) & uint16_t(0x7BEF));
        } else {
            constexpr bool suma = Efecto::kSatura == 1;
            const V rojo = V{} + uint16_t(0xF800), verde = V{} + uint16_t(0xFC00);
            V r = Sat<suma>(x & rojo, y & rojo);
            V g = Sat<suma>((x << 5) & verde, (y << 5) & verde);
            if constexpr (suma) {
                r &= rojo;
                g &= verde;
            }
            return r | (g >> 5) | (Sat<suma>(x << 11, y << 11) >> 11);
        }
    }
    // Applies the effect over whole vectors; returns the pixels done.
    template <class Efecto, bool ConVeredicto, bool Plana>
    static KSTV_ISA int32_t AplicaV(uint16_t* d, const uint16_t* s, uint16_t c, const uint16_t* m, int32_t n) {
        const V color = V{} + c;
        int32_t i = 0;
        for (; i + kLanes <= n; i += kLanes) {
            const V x = Carga(d + i);
            V r = EfectoV<Efecto>(x, Plana ? color : Carga(s + i));
            if constexpr (ConVeredicto) {
                const V k = Carga(m + i);
                r = (r & k) | (x & ~k);
            }
            std::memcpy(d + i, &r, sizeof(V));
        }
        return i;
    }
    // A flat colour over the 16-bit depth buffer where every z lies in 0..65535: the test, the
    // depth store and the effect in one loop; returns the pixels done.
    template <bool Escribe, class Efecto>
    static KSTV_ISA int32_t PlanoZ16V(uint16_t* d, uint16_t* z16, uint16_t z, uint16_t dz, uint16_t c, int32_t n) {
        V zi, paso = V{} + uint16_t(dz * kLanes);
        for (int32_t k = 0; k < kLanes; k++) zi[k] = uint16_t(z + k * dz);
        const V color = V{} + c;
        int32_t i = 0;
        for (; i + kLanes <= n; i += kLanes, zi += paso) {
            const V e = Carga(z16 + i);
            const V k = V(zi < e);
            if constexpr (Escribe) {
                const V nuevo = (zi & k) | (e & ~k);
                std::memcpy(z16 + i, &nuevo, sizeof(V));
            }
            const V x = Carga(d + i);
            const V r = (EfectoV<Efecto>(x, color) & k) | (x & ~k);
            std::memcpy(d + i, &r, sizeof(V));
        }
        return i;
    }
    // Lane k holds z + k * dz.
    template <class T> static KSTV_ISA T Rampa16Bits(uint16_t z, uint16_t dz) {
        T k;
        for (int32_t j = 0; j < int32_t(sizeof(T) / 2); j++) k[j] = uint16_t(j);
        return (T{} + z) + k * dz;
    }
    // The 16-bit depth verdicts over whole vectors of type T where every z lies in 0..65535;
    // returns the pixels done.
    template <bool Escribe, class T>
    static KSTV_ISA int32_t VeredictoZ16V(uint16_t* z16, uint16_t z, uint16_t dz, uint16_t* m, int32_t n) {
        constexpr int32_t L = int32_t(sizeof(T) / 2);
        T zi = Rampa16Bits<T>(z, dz);
        const T paso = T{} + uint16_t(dz * L);
        int32_t i = 0;
        for (; i + L <= n; i += L, zi += paso) {
            T e;
            std::memcpy(&e, z16 + i, sizeof(T));
            const T k = T(zi < e);
            if constexpr (Escribe) {
                const T nuevo = (zi & k) | (e & ~k);
                std::memcpy(z16 + i, &nuevo, sizeof(T));
            }
            std::memcpy(m + i, &k, sizeof(T));
        }
        return i;
    }
    // One vector of 32-bit entries: the test and the store, the verdicts narrowed to 16 bits; z
    // moves on by a vector.
    using W = uint32_t __attribute__((vector_size(sizeof(KSTV_VECTOR))));
    using H = uint16_t __attribute__((vector_size(sizeof(KSTV_VECTOR) / 2)));
    template <int Op> static KSTV_ISA H Mitad(uint32_t* p, W& zi, W paso) {
        W e;
        std::memcpy(&e, p, sizeof(W));
        // Both sides fit 16 bits: the signed compare is exact.
        using S = int32_t __attribute__((vector_size(sizeof(KSTV_VECTOR))));
        const W k = W(S(e & 0xFFFFu) > S(zi & 0xFFFFu));
        if constexpr (Op != 2) {
            const W nuevo = Op == 0 ? zi : Op == 1 ? W{} + 0xFFFFu : (zi & 0xFFFF0000u) | (e & 0xFFFFu);
            const W r = (nuevo & k) | (e & ~k);
            std::memcpy(p, &r, sizeof(W));
        }
        zi += paso;
        return __builtin_convertvector(k, H);
    }
    static KSTV_ISA V Junta(H a, H b) {
#if KSTV_ANCHO == 32
        return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
#else
        return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
#endif
    }

    // A flat colour over the 32-bit depth buffer: two vectors of entries per vector of pixels, the
    // verdicts narrowed to 16 bits; returns the pixels done.
    template <int Op, class Efecto>
    static KSTV_ISA int32_t PlanoZ32V(uint16_t* d, uint32_t* p, uint32_t z, uint32_t dz, uint16_t c, int32_t n) {
        constexpr int32_t L = int32_t(sizeof(W) / 4);
        W zi;
        for (int32_t k = 0; k < L; k++) zi[k] = z + uint32_t(k) * dz;
        const W paso = W{} + dz * uint32_t(L);
        const V color = V{} + c;
        int32_t i = 0;
        for (; i + kLanes <= n; i += kLanes) {
            const H bajos = Mitad<Op>(p + i, zi, paso), altos = Mitad<Op>(p + i + L, zi, paso);
            if constexpr (Op != 1) {
                const V k = Junta(bajos, altos);
                const V x = Carga(d + i);
                const V r = (EfectoV<Efecto>(x, color) & k) | (x & ~k);
                std::memcpy(d + i, &r, sizeof(V));
            }
        }
        return i;
    }
#endif

    // d = effect(d, source) where the verdict m is all ones; Plana takes the colour c as the source.
    template <class Efecto, bool ConVeredicto, bool Plana>
    static KSTV_ISA void Aplica(uint16_t* __restrict d, const uint16_t* __restrict s, uint16_t c,
                                const uint16_t* __restrict m, int32_t n) {
        if constexpr (Efecto::kCopia && !ConVeredicto && !Plana) {
            std::memcpy(d, s, size_t(n) * 2);
        } else {
            int32_t i = 0;
#ifdef KSTV_VECTOR
            i = AplicaV<Efecto, ConVeredicto, Plana>(d, s, c, m, n);
#endif
            for (; i < n; i++) {
                const uint16_t x = d[i];
                const uint16_t r = Efecto::Uno(x, Plana ? c : s[i]);
                d[i] = ConVeredicto ? uint16_t((r & m[i]) | (x & ~m[i])) : r;
            }
        }
    }

    // 16-bit depth: passes where z (signed) is below the entry; Escribe stores it there. When
    // every z of the stretch lies in 0..65535 the test runs on 16-bit lanes.
    template <bool Escribe>
    static KSTV_ISA void VeredictoZ16(uint16_t* __restrict z16, uint32_t z, uint32_t dz, uint16_t* __restrict m,
                                      int32_t n) {
        const int64_t ultimo = int64_t(int32_t(z)) + int64_t(int32_t(dz)) * (n - 1);
        if (int32_t(z) >= 0 && int32_t(z) <= 0xFFFF && ultimo >= 0 && ultimo <= 0xFFFF) {
            const uint16_t d0 = uint16_t(dz);
            int32_t i = 0;
#ifdef KSTV_VECTOR
#ifdef KSTV_AVX512
            i = VeredictoZ16V<Escribe, Z16>(z16, uint16_t(z), d0, m, n);
#endif
            i += VeredictoZ16V<Escribe, V>(z16 + i, uint16_t(z + uint32_t(i) * dz), d0, m + i, n - i);
#endif
            uint16_t zi = uint16_t(z + uint32_t(i) * dz);
            for (; i < n; i++, zi = uint16_t(zi + d0)) {
                const uint16_t v = uint16_t(0u - uint16_t(zi < z16[i]));
                if constexpr (Escribe) z16[i] = uint16_t((zi & v) | (z16[i] & ~v));
                m[i] = v;
            }
            return;
        }
        for (int32_t i = 0; i < n; i++, z += dz) {
            const int32_t zi = int32_t(z);
            const uint16_t v = uint16_t(0u - uint16_t(zi < int32_t(z16[i])));
            if constexpr (Escribe) z16[i] = uint16_t((uint16_t(zi) & v) | (z16[i] & ~v));
            m[i] = v;
        }
    }

    // A flat colour over the 16-bit depth buffer: the verdicts and the effect together.
    template <bool Escribe, class Efecto>
    static KSTV_ISA void PlanoZ16(uint16_t* __restrict d, uint16_t* __restrict z16, uint32_t z, uint32_t dz, uint16_t c,
                                  int32_t n) {
        int32_t i = 0;
#ifdef KSTV_VECTOR
        const int64_t ultimo = int64_t(int32_t(z)) + int64_t(int32_t(dz)) * (n - 1);
        if (int32_t(z) >= 0 && int32_t(z) <= 0xFFFF && ultimo >= 0 && ultimo <= 0xFFFF)
            i = PlanoZ16V<Escribe, Efecto>(d, z16, uint16_t(z), uint16_t(dz), c, n);
#endif
        if (i == n) return;
        uint16_t m[kTramo];
        VeredictoZ16<Escribe>(z16 + i, z + uint32_t(i) * dz, dz, m, n - i);
        Aplica<Efecto, true, true>(d + i, nullptr, c, m, n - i);
    }

    // A flat colour over the 32-bit depth buffer: the verdicts and the effect together.
    template <int Op, class Efecto>
    static KSTV_ISA void PlanoZ32(uint16_t* __restrict d, uint32_t* __restrict p, uint32_t z, uint32_t dz, uint16_t c,
                                  int32_t n) {
        int32_t i = 0;
#ifdef KSTV_VECTOR
        i = PlanoZ32V<Op, Efecto>(d, p, z, dz, c, n);
#endif
        if (i == n) return;
        uint16_t m[kTramo];
        VeredictoZ32<Op>(p + i, z + uint32_t(i) * dz, dz, m, n - i);
        if constexpr (Op != 1) Aplica<Efecto, true, true>(d + i, nullptr, c, m, n - i);
    }

    // 32-bit depth: passes where the entry's low half is above z's; the operation says what is stored
    // (0 z, 1 the farthest depth and nothing drawn, 2 nothing, 3 z's high half).
    template <int Op>
    static KSTV_ISA void VeredictoZ32(uint32_t* __restrict p, uint32_t z, uint32_t dz, uint16_t* __restrict m,
                                      int32_t n) {
        int32_t i = 0;
#ifdef KSTV_AVX512
        // Sixteen entries at a time first.
        {
            using S = int32_t __attribute__((vector_size(64)));
            Z zz;
            for (int32_t k = 0; k < 16; k++) zz[k] = uint32_t(k);
            zz = (Z{} + z) + zz * dz;
            for (; i + 16 <= n; i += 16, zz += dz * 16u) {
                Z e;
                std::memcpy(&e, p + i, sizeof(Z));
                const Z k = Z(S(e & 0xFFFFu) > S(zz & 0xFFFFu));
                if constexpr (Op != 2) {
                    const Z nuevo = Op == 0 ? zz : Op == 1 ? Z{} + 0xFFFFu : (zz & 0xFFFF0000u) | (e & 0xFFFFu);
                    const Z r = (nuevo & k) | (e & ~k);
                    std::memcpy(p + i, &r, sizeof(Z));
                }
                const Y v = Op == 1 ? Y{} : __builtin_convertvector(k, Y);
                std::memcpy(m + i, &v, sizeof(Y));
            }
            z += uint32_t(i) * dz;
        }
#endif
#ifdef KSTV_VECTOR
        // Whole vectors of 32-bit lanes; the verdicts narrowed to 16 bits.
        constexpr int32_t L = int32_t(sizeof(W) / 4);
        const int32_t i0 = i;
        W zv;
        for (int32_t k = 0; k < L; k++) zv[k] = uint32_t(k);
        zv = (W{} + z) + zv * dz;
        const W paso = W{} + dz * uint32_t(L);
        for (; i + L <= n; i += L) {
            const H v = Mitad<Op>(p + i, zv, paso);
            const H sin = Op == 1 ? H{} : v;
            std::memcpy(m + i, &sin, sizeof(H));
        }
        z += uint32_t(i - i0) * dz;
#endif
        for (; i < n; i++, z += dz) {
            const uint32_t e = p[i], zi = z;
            const uint32_t v = 0u - uint32_t((e & 0xFFFFu) > (zi & 0xFFFFu));
            if constexpr (Op != 2) {
                const uint32_t nuevo = Op == 0 ? zi : Op == 1 ? 0x0000FFFFu : (zi & 0xFFFF0000u) | (e & 0xFFFFu);
                p[i] = (nuevo & v) | (e & ~v);
            }
            m[i] = Op == 1 ? uint16_t(0) : uint16_t(v);
        }
    }

    // The mask sample at z >> 16 equal to Valor (Igual) or not.
    template <uint8_t Valor, bool Igual>
    static KSTV_ISA void VeredictoMascara(const uint8_t* __restrict mascara, uint32_t z, uint32_t dz,
                                          uint16_t* __restrict m, int32_t n) {
        // One sample for the whole stretch, or one byte a pixel: no gather.
        if (dz == 0) {
            const uint16_t v = uint16_t(0u - uint16_t((mascara[int32_t(z) >> 16] == Valor) == Igual));
            for (int32_t i = 0; i < n; i++) m[i] = v;
            return;
        }
        if (dz == 0x10000u && int64_t(int32_t(z)) + int64_t(n - 1) * 0x10000 <= INT32_MAX) {
            const uint8_t* __restrict p = mascara + (int32_t(z) >> 16);
            for (int32_t i = 0; i < n; i++) m[i] = uint16_t(0u - uint16_t((p[i] == Valor) == Igual));
            return;
        }
        for (int32_t i = 0; i < n; i++, z += dz) {
            const uint8_t x = mascara[int32_t(z) >> 16];
            m[i] = uint16_t(0u - uint16_t((x == Valor) == Igual));
        }
    }

    // n samples of a texture along a straight line (positions in the sampler's units): the texel
    // offsets in one vector loop, then the look-ups. n is at most kTramo + 2.
    template <class Muestreo>
    static KSTV_ISA void Muestrea(const Muestreo& mu, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                  uint16_t* __restrict s, int32_t n) {
        if (mu.t16) {
            MuestreaAncha(mu, u, v, du, dv, s, n);
            return;
        }
        uint32_t o[kTramo + 2];
        for (int32_t i = 0; i < n; i++, u += du, v += dv) o[i] = mu.Offset(u, v);
        const uint8_t* __restrict tex = mu.tex;
        const uint16_t* __restrict pal = mu.pal;
        // Unrolled: the loop is only loads.
#pragma GCC unroll 4
        for (int32_t i = 0; i < n; i++) s[i] = pal[tex[o[i]]];
    }

    // The same from a texture widened through its palette: one load a texel, gathered eight at a
    // time where the instruction set has gathers, or looked up in two rows held in registers where
    // eight pixels of the row layout meet at most two rows and sixteen columns. With 16-bit lane
    // permutes, sixteen pixels at a time from the few rows they meet (the widened copy is in rows
    // whatever the layout).
    template <class Muestreo>
    static KSTV_ISA void MuestreaAncha(const Muestreo& mu, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                       uint16_t* __restrict s, int32_t n) {
        int32_t i = 0;
#if KSTV_ANCHO == 32
#ifdef KSTV_AVX512
        i = DeFilas16(mu, u, v, du, dv, s, n);
        if (i >= n) return;
        u += uint32_t(i) * du;
        v += uint32_t(i) * dv;
#endif
        const int32_t i0 = i;
        W a = Rampa(u, du), b = Rampa(v, dv);
        const W pa = W{} + du * 8u, pb = W{} + dv * 8u;
        uint32_t uu = u, vv = v;
        const uint32_t du8 = du * 8u, dv8 = dv * 8u;
        if constexpr (!Muestreo::kBandas) {
            // From lane 0 to the leftmost lane, and from there to the rightmost one.
            const uint32_t aIzq = int32_t(du) < 0 ? 7u * du : 0u, largo = int32_t(du) < 0 ? 0u - 7u * du : 7u * du;
            if (FilasValen(mu, du, dv))
                for (; i + 16 <= n; i += 16) {
                    const W x = DeFilas(mu, a, b, uu + aIzq, vv, largo, dv * 7u);
                    a += pa;
                    b += pb;
                    const W y = DeFilas(mu, a, b, uu + du8 + aIzq, vv + dv8, largo, dv * 7u);
                    a += pa;
                    b += pb;
                    uu += du8 * 2u;
                    vv += dv8 * 2u;
                    const V r = Estrecha(x, y);
                    std::memcpy(s + i, &r, sizeof(V));
                }
        }
        for (; i + 16 <= n; i += 16) {
            const W x = Recoge(mu.t16, OffsetV(mu, a, b));
            a += pa;
            b += pb;
            const W y = Recoge(mu.t16, OffsetV(mu, a, b));
            a += pa;
            b += pb;
            const V r = Estrecha(x, y);
            std::memcpy(s + i, &r, sizeof(V));
        }
        u += uint32_t(i - i0) * du;
        v += uint32_t(i - i0) * dv;
#endif
        uint32_t o[kTramo + 2];
        for (int32_t k = i; k < n; k++, u += du, v += dv) o[k] = mu.Offset16(u, v);
        const uint16_t* __restrict t = mu.t16;
        // Two texels a store: the loop is bound by its memory operations.
#pragma GCC unroll 4
        for (; i + 1 < n; i += 2) {
            uint64_t par;
            std::memcpy(&par, o + i, 8);
            const uint32_t x = uint32_t(t[uint32_t(par)]) | (uint32_t(t[uint32_t(par >> 32)]) << 16);
            std::memcpy(s + i, &x, 4);
        }
        if (i < n) s[i] = t[o[i]];
    }

#if KSTV_ANCHO == 32
    // Lane k holds x + k * dx.
    static KSTV_ISA W Rampa(uint32_t x, uint32_t dx) {
        W r;
        for (int32_t k = 0; k < int32_t(sizeof(W) / 4); k++) r[k] = x + uint32_t(k) * dx;
        return r;
    }
    // The sampler's texel offsets on 32-bit lanes. A widened texture is at most 256 texels wide, so
    // the row layout's column needs no arithmetic shift.
    template <class Muestreo> static KSTV_ISA W OffsetV(const Muestreo& mu, W a, W b) {
        constexpr uint32_t S = Muestreo::kBitsFraccion;
        return ((b >> (S - 8)) & mu.mAlto) + ((a >> S) & mu.mAncho);
    }
    // The widened texels at offsets o, each read as the low half of a 32-bit word (the copy has
    // texels to spare at its end).
    static KSTV_ISA W Recoge(const uint16_t* t, W o) {
        return W(_mm256_i32gather_epi32(reinterpret_cast<const int*>(t), KSTV_VECTOR(o), 2)) & 0xFFFFu;
    }
    // Whether every eight pixels of a row-layout line with steps (du, dv) cross at most one row and
    // reach at most sixteen columns, in a texture whose width is a power of two.
    template <class Muestreo> static KSTV_ISA bool FilasValen(const Muestreo& mu, uint32_t du, uint32_t dv) {
        const int64_t pu = int32_t(du), pv = int32_t(dv);
        return (mu.mAncho & (mu.mAncho + 1u)) == 0 && pu >= -0x20000 && pu <= 0x20000 && pv * 7 > -0x10000 &&
               pv * 7 < 0x10000;
    }
    // Eight widened texels of the row layout at (a, b), under FilasValen; izq is the leftmost lane's
    // u, largo how far the rightmost lies from it, v lane 0's v and dv7 how far lane 7's lies from
    // it. The sixteen texels from the leftmost column in the two rows the lanes meet, one dword
    // permute for each (two texels a dword), the lane's row chosen and its half taken. Gathered
    // where the columns wrap at the texture's width.
    template <class Muestreo>
    __attribute__((always_inline)) static KSTV_ISA W DeFilas(const Muestreo& mu, W a, W b, uint32_t izq, uint32_t v,
                                                             uint32_t largo, uint32_t dv7) {
        const uint32_t columna = (izq >> 16) & mu.mAncho;
        if (columna + (((izq & 0xFFFFu) + largo) >> 16) > mu.mAncho) return Recoge(mu.t16, OffsetV(mu, a, b));
        KSTV_VECTOR fa, fb;
        std::memcpy(&fa, mu.t16 + ((v >> 8) & mu.mAlto) + columna, sizeof(fa));
        std::memcpy(&fb, mu.t16 + (((v + dv7) >> 8) & mu.mAlto) + columna, sizeof(fb));
        // Columns from the leftmost lane's, and the lanes in lane 0's row.
        const W rel = (a - (izq & 0xFFFF0000u)) >> 16;
        const W filas = b >> 16;
        const W enA = W(filas == W(_mm256_broadcastd_epi32(_mm256_castsi256_si128(KSTV_VECTOR(filas)))));
        const KSTV_VECTOR par = KSTV_VECTOR(rel >> 1);
        const W x = W(_mm256_blendv_epi8(_mm256_permutevar8x32_epi32(fb, par), _mm256_permutevar8x32_epi32(fa, par),
                                         KSTV_VECTOR(enA)));
        return (x << ((~rel & 1u) << 4)) >> 16;
    }
#ifdef KSTV_AVX512
    // Sixteen 32-bit lanes, sixteen and 32 16-bit lanes. Shifts, narrowing and halves are written
    // on these rather than with the intrinsics that start from an undefined register.
    using Z = uint32_t __attribute__((vector_size(64)));
    using Y = uint16_t __attribute__((vector_size(32)));
    using Z16 = uint16_t __attribute__((vector_size(64)));
    static KSTV_ISA Z16 Carga32(const uint16_t* p) {
        Z16 x;
        std::memcpy(&x, p, sizeof(Z16));
        return x;
    }
    // Lane k of sixteen holds x + k * dx.
    static KSTV_ISA Z Rampa16(uint32_t x, uint32_t dx) {
        Z r;
        for (int32_t k = 0; k < 16; k++) r[k] = x + uint32_t(k) * dx;
        return r;
    }
    // The sixteen lanes widened to 32 (the top ones zero), and back.
    static KSTV_ISA __m512i Ancho(Y x) {
        return __m512i(__builtin_shufflevector(x, Y{}, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                               19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
    }
    static KSTV_ISA Y Bajos(__m512i x) {
        const Z16 w = Z16(x);
        return __builtin_shufflevector(w, w, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
    // Sixteen widened texels at the sampler's offsets of positions (a, b), gathered.
    template <class Muestreo> static KSTV_ISA Y Recoge16(const Muestreo& mu, Z a, Z b) {
        Z o;
        constexpr uint32_t S = Muestreo::kBitsFraccion;
        o = ((b >> (S - 8)) & mu.mAlto) + ((a >> S) & mu.mAncho);
        const Z x = Z(_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), __mmask16(0xFFFF), __m512i(o), mu.t16, 2));
        return __builtin_convertvector(x, Y);
    }
    // The first k of sixteen lanes (all of them from 16 on).
    static KSTV_ISA void Guarda16(uint16_t* s, Y r, int32_t k) {
        if (k >= 16)
            std::memcpy(s, &r, sizeof(r));
        else
            _mm256_mask_storeu_epi16(s, __mmask16((1u << k) - 1u), __m256i(r));
    }
    // Along a step: how far the lowest of sixteen lanes lies from the first, and how far the highest
    // lies from the lowest; false when that is past limite.
    static KSTV_ISA bool Extension16(uint32_t d, uint32_t limite, uint32_t& desde, uint32_t& largo) {
        const int64_t p = int32_t(d), l = 15 * (p < 0 ? -p : p);
        if (l > int64_t(limite)) return false;
        desde = p < 0 ? 15u * d : 0u;
        largo = uint32_t(l);
        return true;
    }
    // Sixteen pixels at a time where they meet at most kFilas16 rows of the widened copy (positions
    // with the sampler's fraction bits): each row's texels in one or two registers, permuted by
    // column into the lanes on that row, two rows a permute up to 32 texels a row. A texture up to
    // 64 texels wide holds whole rows there, indexed by column; a wider one the 32 texels from the
    // leftmost column the lanes meet, where they meet at most 32 without wrapping at the width
    // (gathered where they wrap). The last pixels go as a group of sixteen, the lanes past the span
    // left unstored. Returns the pixels done: all of them, or none unless the width is a power of
    // two and the steps short enough.
    static constexpr uint32_t kFilas16 = 6;
    // What DeFilas16's groups need of the steps: how far the lanes reach along and across rows.
    struct Filas16 {
        uint32_t aIzq = 0, largo = 0, bAbajo = 0, alto = 0;
        bool enteras = false, fila64 = false;
    };
    // False where the groups do not apply: a width that is not a power of two, steps too long.
    template <class Muestreo>
    static KSTV_ISA bool PreparaFilas16(const Muestreo& mu, uint32_t du, uint32_t dv, Filas16& g) {
        g.enteras = mu.mAncho < 64u;
        g.fila64 = mu.mAncho == 63u;
        constexpr uint32_t S = Muestreo::kBitsFraccion;
        return (mu.mAncho & (mu.mAncho + 1u)) == 0 && (g.enteras || Extension16(du, 0x1Fu << S, g.aIzq, g.largo)) &&
               Extension16(dv, (kFilas16 - 1u) << S, g.bAbajo, g.alto);
    }
    // The sixteen texels of a group whose lanes lie at (a, b), the first one at (u, v).
    template <class Muestreo>
    __attribute__((always_inline)) static KSTV_ISA Y Grupo16(const Muestreo& mu, const Filas16& g, Z a, Z b, uint32_t u,
                                                             uint32_t v) {
        constexpr uint32_t S = Muestreo::kBitsFraccion, F = (1u << S) - 1u;
        const uint32_t izq = u + g.aIzq, abajo = v + g.bAbajo;
        const uint32_t columna = g.enteras ? 0u : (izq >> S) & mu.mAncho;
        if (!g.enteras && columna + (((izq & F) + g.largo) >> S) > mu.mAncho) return Recoge16(mu, a, b);
        // Each lane's column in the register (6 bits) and its row from the lowest one.
        const Z col = g.enteras ? (a >> S) & mu.mAncho : (a - (izq & ~F)) >> S;
        const Z fila = (b - (abajo & ~F)) >> S;
        const uint16_t* t = mu.t16 + columna;
        const uint32_t filas = ((abajo & F) + g.alto) >> S;
        // The row's offset (256 texels a row) in its top bits.
        uint32_t off = abajo >> (S - 8);
        if (!g.fila64) {
            // Up to 32 texels a row: two rows a permute, the row's low bit choosing the register.
            const Y clave = __builtin_convertvector(col | (fila << 5), Y);
            const Y parLane = clave >> 6;
            const __m512i indice = Ancho(clave);
            auto par = [&](uint32_t o) KSTV_ISA {
                return _mm512_permutex2var_epi16(_mm512_loadu_si512(t + (o & mu.mAlto)), indice,
                                                 _mm512_loadu_si512(t + ((o + 256u) & mu.mAlto)));
            };
            __m512i x = par(off);
            for (uint32_t f = 1; 2 * f <= filas; f++) {
                off += 512u;
                const __mmask32 k = _mm256_cmpeq_epi16_mask(__m256i(parLane), __m256i(Y{} + uint16_t(f)));
                x = _mm512_mask_mov_epi16(x, k, par(off));
            }
            return Bajos(x);
        }
        const Y clave = __builtin_convertvector(col | (fila << 6), Y);
        const Y filaLane = clave >> 6;
        const __m512i indice = Ancho(clave);
        // Rows of 64: each row's texels, in two registers, permuted into the lanes on it.
        auto deFila = [&](uint32_t o) KSTV_ISA {
            const uint16_t* p = t + (o & mu.mAlto);
            return _mm512_permutex2var_epi16(_mm512_loadu_si512(p), indice, _mm512_loadu_si512(p + 32));
        };
        __m512i x = deFila(off);
        for (uint32_t f = 1; f <= filas; f++) {
            off += 256u;
            const __mmask32 k = _mm256_cmpeq_epi16_mask(__m256i(filaLane), __m256i(Y{} + uint16_t(f)));
            x = _mm512_mask_mov_epi16(x, k, deFila(off));
        }
        return Bajos(x);
    }
    template <class Muestreo>
    static KSTV_ISA int32_t DeFilas16(const Muestreo& mu, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                      uint16_t* __restrict s, int32_t n) {
        Filas16 g;
        if (!PreparaFilas16(mu, du, dv, g)) return 0;
        // A copy the stores cannot reach: its fields stay in registers.
        const Muestreo m = mu;
        Z a = Rampa16(u, du), b = Rampa16(v, dv);
        const uint32_t du16 = du * 16u, dv16 = dv * 16u;
        for (int32_t i = 0; i < n; i += 16, u += du16, v += dv16, a += du16, b += dv16)
            Guarda16(s + i, Grupo16(m, g, a, b, u, v), n - i);
        return std::max(n, 0);
    }
    // Filtered, where the first two taps are one step back (or up to (cortoU, cortoV) units of
    // fraction short of it) and one step on: the centre line from one pixel back, its groups' lanes
    // shifted into the centre and the tap on, the other two taps on lines of their own (from
    // (u2, v2) and (u3, v3)), the filter on the lanes. Returns the pixels done, as DeFilas16.
    template <class Muestreo>
    static KSTV_ISA int32_t FiltradaDeFilas16(const Muestreo& mu, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                              uint32_t u2, uint32_t v2, uint32_t u3, uint32_t v3, uint32_t cortoU,
                                              uint32_t cortoV, uint16_t* __restrict s, int32_t n) {
        Filas16 g;
        if (!PreparaFilas16(mu, du, dv, g)) return 0;
        const Muestreo m = mu;
        const uint32_t du16 = du * 16u, dv16 = dv * 16u;
        uint32_t cu = u - du, cv = v - dv;
        Z ca = Rampa16(cu, du), cb = Rampa16(cv, dv);
        Z a2 = Rampa16(u2, du), b2 = Rampa16(v2, dv), a3 = Rampa16(u3, du), b3 = Rampa16(v3, dv);
        // Group j of the centre line: pixels 16j - 1 to 16j + 14.
        Y c = Grupo16(m, g, ca, cb, cu, cv);
        constexpr uint32_t F = Muestreo::kFraccion;
        for (int32_t i = 0; i < n; i += 16) {
            // The tap back, short of the neighbour's centre by (cortoU, cortoV): looked up again on
            // the lanes whose fraction is below that.
            Y atras = c;
            if (cortoU | cortoV) {
                const Z corto = Z((ca & F) < cortoU) | Z((cb & F) < cortoV);
                const __mmask16 k = _mm512_test_epi32_mask(__m512i(corto), __m512i(corto));
                if (k) atras = Y(_mm256_mask_mov_epi16(__m256i(c), k, __m256i(Recoge16(m, ca - cortoU, cb - cortoV))));
            }
            cu += du16;
            cv += dv16;
            ca += du16;
            cb += dv16;
            const Y siguiente = Grupo16(m, g, ca, cb, cu, cv);
            const Y centro =
                __builtin_shufflevector(c, siguiente, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
            const Y mas = __builtin_shufflevector(c, siguiente, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
            const Y t2 = Grupo16(m, g, a2, b2, u2, v2), t3 = Grupo16(m, g, a3, b3, u3, v3);
            Guarda16(s + i, FiltroV(centro, atras, mas, t2, t3), n - i);
            c = siguiente;
            u2 += du16;
            v2 += dv16;
            a2 += du16;
            b2 += dv16;
            u3 += du16;
            v3 += dv16;
            a3 += du16;
            b3 += dv16;
        }
        return std::max(n, 0);
    }
#endif
    // Sixteen 16-bit values from two vectors of 32-bit lanes, in order.
    static KSTV_ISA V Estrecha(W a, W b) {
        return V(_mm256_permute4x64_epi64(_mm256_packus_epi32(KSTV_VECTOR(a), KSTV_VECTOR(b)), 0xD8));
    }
#endif

    // n filtered samples: the centre and four taps at fixed offsets, then the filter on 16-bit lanes.
    // Where one of the first two taps is one step on or one step back, it is a neighbour's centre
    // sample: one line of up to n + 2 samples gives the centre and those taps. A tap a few units of
    // fraction short of one step back (the band layout's packed taps round down) is the same, but
    // where that neighbour's fraction is below those units.
    template <class Muestreo>
    static KSTV_ISA void MuestreaFiltrada(const Muestreo& mu, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                          const uint32_t (&tu)[4], const uint32_t (&tv)[4], uint16_t* __restrict s,
                                          int32_t n) {
        constexpr uint32_t kCorto = 16, usados = Muestreo::kUsados;
        uint16_t a[4][kTramo];
        uint16_t c[kTramo + 2];
        int32_t mas = -1, menos = -1;
        uint32_t cortoU = 0, cortoV = 0;
        for (int32_t k = 0; k < 2; k++) {
            const uint32_t xu = (0u - du - tu[k]) & usados, xv = (0u - dv - tv[k]) & usados;
            if (mas < 0 && ((tu[k] - du) & usados) == 0 && ((tv[k] - dv) & usados) == 0) {
                mas = k;
            } else if (menos < 0 && xu < kCorto && xv < kCorto) {
                menos = k;
                cortoU = xu;
                cortoV = xv;
            }
        }
#ifdef KSTV_AVX512
        // The other two taps are 2 and 3.
        if (mu.t16 && mas >= 0 && menos >= 0 &&
            FiltradaDeFilas16(mu, u, v, du, dv, u + tu[2], v + tv[2], u + tu[3], v + tv[3], cortoU, cortoV, s, n) > 0)
            return;
#endif
        const int32_t atras = menos >= 0 ? 1 : 0;
        Muestrea(mu, u - uint32_t(atras) * du, v - uint32_t(atras) * dv, du, dv, c, n + atras + (mas >= 0 ? 1 : 0));
        const uint16_t* centro = c + atras;
        const uint16_t* taps[4];
        for (int32_t k = 0; k < 4; k++) {
            if (k == mas) {
                taps[k] = centro + 1;
            } else if (k == menos) {
                taps[k] = centro - 1;
                if (cortoU | cortoV) taps[k] = Corrige(mu, u - du, v - dv, du, dv, cortoU, cortoV, c, a[k], n);
            } else {
                Muestrea(mu, u + tu[k], v + tv[k], du, dv, a[k], n);
                taps[k] = a[k];
            }
        }
        Filtra(s, centro, taps[0], taps[1], taps[2], taps[3], n);
    }
    // The samples x of the line from (u, v), moved back by (cu, cv) units of fraction: x itself
    // unless some position's fraction is below those units, else copied to y and those put right.
    template <class Muestreo>
    static KSTV_ISA const uint16_t* Corrige(const Muestreo& mu, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                            uint32_t cu, uint32_t cv, const uint16_t* x, uint16_t* y, int32_t n) {
        constexpr uint32_t f = Muestreo::kFraccion;
        uint32_t alguno = 0;
        for (int32_t i = 0; i < n; i++)
            alguno |= uint32_t(((u + uint32_t(i) * du) & f) < cu) | uint32_t(((v + uint32_t(i) * dv) & f) < cv);
        if (!alguno) return x;
        std::memcpy(y, x, size_t(n) * 2);
        for (int32_t i = 0; i < n; i++, u += du, v += dv)
            if ((u & f) < cu || (v & f) < cv) y[i] = mu.Texel(u - cu, v - cv);
        return y;
    }
    // s = the filter of centre e and neighbours p, q, r, t (s may be t).
    static KSTV_ISA void Filtra(uint16_t* s, const uint16_t* __restrict e, const uint16_t* __restrict p,
                                const uint16_t* __restrict q, const uint16_t* __restrict r, const uint16_t* t,
                                int32_t n) {
        int32_t i = 0;
#ifdef KSTV_VECTOR
#ifdef KSTV_AVX512
        // 32 lanes at a time first.
        for (; i + 32 <= n; i += 32) {
            const Z16 x = FiltroV(Carga32(e + i), Carga32(p + i), Carga32(q + i), Carga32(r + i), Carga32(t + i));
            std::memcpy(s + i, &x, sizeof(Z16));
        }
#endif
        // Whole vectors: each lane read before it is written, so s may be t.
        for (; i + kLanes <= n; i += kLanes) {
            const V x = FiltroV(Carga(e + i), Carga(p + i), Carga(q + i), Carga(r + i), Carga(t + i));
            std::memcpy(s + i, &x, sizeof(V));
        }
        // The rest as the last whole vector, over lanes already done, unless they were t's.
        if (i < n && n >= kLanes && s != t) {
            const int32_t k = n - kLanes;
            const V x = FiltroV(Carga(e + k), Carga(p + k), Carga(q + k), Carga(r + k), Carga(t + k));
            std::memcpy(s + k, &x, sizeof(V));
            return;
        }
#endif
        for (; i < n; i++) s[i] = carril::Filtro(e[i], p[i], q[i], r[i], t[i]);
    }
#ifdef KSTV_VECTOR
    // carril::Filtro on every lane. Green stays in place: four of it sum below 16 bits.
    template <class T> static KSTV_ISA T FiltroV(T e, T a, T b, T c, T d) {
        const uint16_t m5 = 31, verde = 0x07E0;
        const T rojo = ((e >> 11) + (((a >> 11) + (b >> 11) + (c >> 11) + (d >> 11)) >> 2)) >> 1;
        const T g = (e & verde) + ((((a & verde) + (b & verde)) + ((c & verde) + (d & verde))) >> 2 & verde);
        const T azul = ((e & m5) + (((a & m5) + (b & m5) + (c & m5) + (d & m5)) >> 2)) >> 1;
        return (rojo << 11) | ((g >> 1) & verde) | azul;
    }
#endif
};
