// The span writers' templates, included once per instruction set by SpansBitmap.cpp inside its
// own namespace with KSTV_ISA naming the target. The pixel rule of every (kind, mode, scaled,
// masked) lives in Pixel; walks over plain and run-length rows gather source pixels into short
// runs, and one branch-free loop per run applies the rule, so that the compiler vectorises it.
// No include guard: this file is meant to be included more than once.

enum class Clase { RLE, P16, P8 };

// Source pixels are gathered this many at a time.
constexpr int32_t kTrozo = 256;

// What mode M gives for destination d and source s; Trans marks translucent run-length pixels,
// v is the visibility byte of masked writers (0 visible, 1 half, 2 hidden).
template <Clase C, int M, bool E, bool K, bool Trans>
KSTV_ISA inline uint16_t Pixel(uint16_t d, uint16_t s, uint8_t v, uint16_t a) {
    uint16_t r;
    if constexpr (M == DIBUJO_NORMAL) {
        if constexpr (Trans)
            r = carril::Medio(d, s);
        else if constexpr (K)
            r = v == 0 ? s : carril::Medio(d, s);
        else
            r = s;
    } else if constexpr (M == DIBUJO_RESTA) {
        r = carril::Resta(d, s);
    } else if constexpr (M == DIBUJO_MEDIO || M == DIBUJO_MEDIO_EXACTO) {
        if constexpr (M == DIBUJO_MEDIO_EXACTO && C == Clase::P16 && !K)
            r = carril::MedioExacto(d, s);
        else
            r = carril::Medio(d, s);
    } else if constexpr (M == DIBUJO_SUMA) {
        r = carril::Suma(d, s);
    } else if constexpr (Trans) {
        r = carril::Mezcla(d, carril::MedioExacto(d, s), a);
    } else {
        r = carril::Mezcla(d, s, a);
    }
    if constexpr (K) {
        // Hidden samples are left; scaled translucent and half-blend draws keep to visible ones.
        constexpr bool soloVisibles = E && ((M == DIBUJO_NORMAL && Trans) ||
                                            ((M == DIBUJO_MEDIO || M == DIBUJO_MEDIO_EXACTO) && C != Clase::P16));
        const bool deja = soloVisibles ? v != 0 : v >= 2;
        r = deja ? d : r;
    }
    return r;
}

#ifdef KSTV_SPANS_VECTORES
namespace lanes = ::carril16;

// Pixel for sixteen pixels; a is the blend's weight vector (lanes::Peso).
template <Clase C, int M, bool E, bool K, bool Trans>
KSTV_ISA inline lanes::V PixelLanes(lanes::V d, lanes::V s, lanes::V v, lanes::V a) {
    using namespace lanes;
    V r;
    if constexpr (M == DIBUJO_NORMAL) {
        if constexpr (Trans)
            r = Medio(d, s);
        else if constexpr (K)
            r = Elige(Medio(d, s), s, _mm256_cmpeq_epi16(v, _mm256_setzero_si256()));
        else
            r = s;
    } else if constexpr (M == DIBUJO_RESTA) {
        r = Resta(d, s);
    } else if constexpr (M == DIBUJO_MEDIO || M == DIBUJO_MEDIO_EXACTO) {
        if constexpr (M == DIBUJO_MEDIO_EXACTO && C == Clase::P16 && !K)
            r = MedioExacto(d, s);
        else
            r = Medio(d, s);
    } else if constexpr (M == DIBUJO_SUMA) {
        r = Suma(d, s);
    } else if constexpr (Trans) {
        r = Mezcla(d, MedioExacto(d, s), a);
    } else {
        r = Mezcla(d, s, a);
    }
    if constexpr (K) {
        constexpr bool soloVisibles = E && ((M == DIBUJO_NORMAL && Trans) ||
                                            ((M == DIBUJO_MEDIO || M == DIBUJO_MEDIO_EXACTO) && C != Clase::P16));
        const V deja = soloVisibles ? _mm256_cmpeq_epi16(v, _mm256_setzero_si256()) : _mm256_cmpgt_epi16(v, Todos(1));
        r = soloVisibles ? Elige(d, r, deja) : Elige(r, d, deja);
    }
    return r;
}
#endif

// Applies the rule to n pixels; v is read only by masked writers.
template <Clase C, int M, bool E, bool K, bool Trans>
KSTV_ISA void Aplica(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict v, int32_t n) {
    if constexpr (M == DIBUJO_NORMAL && !K && !Trans) {
        std::memcpy(d, s, size_t(n) * 2);
    } else {
        const uint16_t a = uint16_t(AlfaSpan);
        int32_t i = 0;
#ifdef KSTV_SPANS_VECTORES
        const lanes::V av = lanes::Peso(a);
        for (; i + 16 <= n; i += 16) {
            const lanes::V vi = K ? lanes::Bytes(v + i) : _mm256_setzero_si256();
            lanes::Guarda(d + i, PixelLanes<C, M, E, K, Trans>(lanes::Carga(d + i), lanes::Carga(s + i), vi, av));
        }
#endif
        for (; i < n; i++) d[i] = Pixel<C, M, E, K, Trans>(d[i], s[i], K ? v[i] : uint8_t(0), a);
    }
}

// The first byte of a row, as GEBitmap::GetDatosFila, read here so that it inlines.
KSTV_ISA inline const uint8_t* DatosFila(const GEBitmap& im, int32_t fila) {
    int32_t o;
    std::memcpy(&o, im.bloque + 4 * size_t(fila), 4);
    return im.datos + o;
}

// Pixel col of a plain row: 16-bit, or through the palette.
template <Clase C> KSTV_ISA inline uint16_t Fuente(const uint8_t* fila, int32_t col, const uint16_t* paleta) {
    if constexpr (C == Clase::P16) {
        uint16_t v;
        std::memcpy(&v, fila + 2 * size_t(col), 2);
        return v;
    } else {
        return paleta[fila[col]];
    }
}

// Plain rows, unscaled.
template <Clase C, int M, bool K>
KSTV_ISA void SpanPlano(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t salto, int32_t,
                        const uint16_t* paleta, const uint8_t* vis) {
    if (salto < 0 || salto >= im.ancho) return;
    if (cuenta > im.ancho - salto) cuenta = im.ancho - salto;
    if (cuenta <= 0) return;
    const uint8_t* src = DatosFila(im, fila);
    if constexpr (C == Clase::P16) {
        Aplica<C, M, false, K, false>(dst, reinterpret_cast<const uint16_t*>(src) + salto, vis, cuenta);
    } else if (im.expansion) {
        Aplica<C, M, false, K, false>(dst, im.expansion + size_t(fila) * size_t(im.ancho) + size_t(salto), vis, cuenta);
    } else {
        uint16_t tmp[kTrozo];
        for (int32_t i = 0; i < cuenta; i += kTrozo) {
            const int32_t m = cuenta - i < kTrozo ? cuenta - i : kTrozo;
            for (int32_t j = 0; j < m; j++) tmp[j] = paleta[src[salto + i + j]];
            Aplica<C, M, false, K, false>(dst + i, tmp, K ? vis + i : nullptr, m);
        }
    }
}

// Destination pixels of one column table; longer scaled spans are drawn a table at a time.
constexpr int32_t kMaxColumnas = 4096;

// The source columns of a scaled span, kept for the next rows of the draw (its writer is called
// row after row with the same start and step): the span's length once cut at the image's right
// edge and each pixel's column. On lanes, each of the leading groups of eight pixels whose
// columns lie within sixteen of its first is gathered with byte shuffles of sixteen entries
// loaded from column `base`, its first or, near the right edge, the row's last sixteen: the
// first `grupos` from any row (every such group when the row has sixteen entries), the first
// `gruposHolgura` from rows followed by at least sixteen readable entries (the decoded images).
struct ColumnasEscaladas {
    int64_t inicio;
    int32_t paso, cuenta, ancho;
    int32_t n, grupos, gruposHolgura;
    int32_t col[kMaxColumnas];
#ifdef KSTV_SPANS_VECTORES
    int32_t base[kMaxColumnas / 8];
    alignas(32) uint8_t barajaPixeles[kMaxColumnas / 8][32];
    alignas(16) uint8_t barajaClases[kMaxColumnas / 8][16];
#endif
};

// Zero: no table yet (no span has step 0).
thread_local ColumnasEscaladas tColumnas;

// The table of cuenta (at most kMaxColumnas) pixels from inicio by paso (16.16, both positive)
// over a row of ancho pixels.
KSTV_ISA inline const ColumnasEscaladas& Columnas(int64_t inicio, int32_t paso, int32_t cuenta, int32_t ancho) {
    ColumnasEscaladas& t = tColumnas;
    if (t.inicio == inicio && t.paso == paso && t.cuenta == cuenta && t.ancho == ancho) return t;
    t.inicio = inicio;
    t.paso = paso;
    t.cuenta = cuenta;
    t.ancho = ancho;
    const int64_t limite = int64_t(ancho) << 16;
    // Samples before the first one at or past the edge.
    const int64_t validas = inicio >= limite ? 0 : (limite - inicio + paso - 1) / paso;
    t.n = validas < cuenta ? int32_t(validas) : cuenta;
    int64_t p = inicio;
    for (int32_t j = 0; j < t.n; j++, p += paso) t.col[j] = int32_t(p >> 16);
    t.grupos = 0;
    t.gruposHolgura = 0;
#ifdef KSTV_SPANS_VECTORES
    for (int32_t g = 0; 8 * g + 8 <= t.n; g++) {
        const int32_t* c = t.col + 8 * g;
        if (c[7] - c[0] > 15) break;
        const int32_t b = ancho >= 16 && c[0] > ancho - 16 ? ancho - 16 : c[0];
        if (ancho >= 16) t.grupos = g + 1;
        t.base[g] = b;
        uint8_t* bp = t.barajaPixeles[g];
        uint8_t* bc = t.barajaClases[g];
        for (int32_t j = 0; j < 8; j++) {
            // Pixel j is word o of the sixteen loaded: the low half of the load holds words 0-7, the
            // high half 8-15, and each half shuffles its own.
            const int32_t o = c[j] - b;
            bp[2 * j] = o < 8 ? uint8_t(2 * o) : 0x80;
            bp[2 * j + 1] = o < 8 ? uint8_t(2 * o + 1) : 0x80;
            bp[16 + 2 * j] = o >= 8 ? uint8_t(2 * o - 16) : 0x80;
            bp[16 + 2 * j + 1] = o >= 8 ? uint8_t(2 * o - 15) : 0x80;
            bc[j] = uint8_t(o);
            bc[8 + j] = 0x80;
        }
        t.gruposHolgura = g + 1;
    }
#endif
    return t;
}

#ifdef KSTV_SPANS_VECTORES
// Pixels 8 * g to 8 * g + 7 of table t from a 16-bit row.
KSTV_ISA inline __m128i Grupo16(const uint16_t* fila, const ColumnasEscaladas& t, int32_t g) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fila + t.base[g]));
    const __m256i r = _mm256_shuffle_epi8(w, _mm256_load_si256(reinterpret_cast<const __m256i*>(t.barajaPixeles[g])));
    return _mm_or_si128(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1));
}
// The same from a row of bytes, in the low half.
KSTV_ISA inline __m128i Grupo8(const uint8_t* fila, const ColumnasEscaladas& t, int32_t g) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fila + t.base[g]));
    return _mm_shuffle_epi8(w, _mm_load_si128(reinterpret_cast<const __m128i*>(t.barajaClases[g])));
}
#endif

// Pixels k to k + m of table t from a 16-bit row, k a multiple of 8; the first `grupos` groups
// of the table may be gathered on lanes.
KSTV_ISA inline void Recoge16(const uint16_t* __restrict fila, const ColumnasEscaladas& t,
                              [[maybe_unused]] int32_t grupos, int32_t k, int32_t m, uint16_t* __restrict out) {
    int32_t j = 0;
#ifdef KSTV_SPANS_VECTORES
    for (; j + 8 <= m && (k + j) / 8 < grupos; j += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), Grupo16(fila, t, (k + j) / 8));
    }
#endif
    for (; j < m; j++) out[j] = fila[t.col[k + j]];
}

// The same for a row of bytes.
KSTV_ISA inline void Recoge8(const uint8_t* __restrict fila, const ColumnasEscaladas& t,
                             [[maybe_unused]] int32_t grupos, int32_t k, int32_t m, uint8_t* __restrict out) {
    int32_t j = 0;
#ifdef KSTV_SPANS_VECTORES
    for (; j + 8 <= m && (k + j) / 8 < grupos; j += 8)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), Grupo8(fila, t, (k + j) / 8));
#endif
    for (; j < m; j++) out[j] = fila[t.col[k + j]];
}

// Row fila of a plain image, scaled, through column table t from destination pixel d; primera is
// the span's first column (the mask's first entry), grupos the table's groups gathered on lanes.
template <Clase C, int M, bool K>
KSTV_ISA inline void FilaPlanoEscalada(const GEBitmap& im, int32_t fila, uint16_t* d, const ColumnasEscaladas& t,
                                       int32_t grupos, int32_t primera, const uint16_t* paleta, const uint8_t* vis) {
    const uint8_t* src = DatosFila(im, fila);
    const uint16_t* ex = C == Clase::P8 && im.expansion ? im.expansion + size_t(fila) * size_t(im.ancho) : nullptr;
    // 16-bit rows (the image's own or its expansion) are gathered whole.
    const uint16_t* fila16 = C == Clase::P16 ? reinterpret_cast<const uint16_t*>(src) : ex;
    uint16_t tmp[kTrozo];
    uint8_t vtmp[kTrozo];
    for (int32_t k = 0; k < t.n; k += kTrozo) {
        const int32_t m = t.n - k < kTrozo ? t.n - k : kTrozo;
        if (fila16 && M == DIBUJO_NORMAL && !K) {
            Recoge16(fila16, t, grupos, k, m, d + k); // a plain copy: straight to the row
            continue;
        }
        if (fila16) {
            Recoge16(fila16, t, grupos, k, m, tmp);
        } else {
            for (int32_t j = 0; j < m; j++) tmp[j] = Fuente<C>(src, t.col[k + j], paleta);
        }
        if constexpr (K)
            for (int32_t j = 0; j < m; j++) vtmp[j] = vis[t.col[k + j] - primera];
        Aplica<C, M, true, K, false>(d + k, tmp, vtmp, m);
    }
}

// The groups of table t a plain image's rows gather on lanes: the decoded rows have spare
// entries after the last one.
template <Clase C> KSTV_ISA inline int32_t GruposPlano(const GEBitmap& im, const ColumnasEscaladas& t) {
    return C == Clase::P8 && im.expansion ? t.gruposHolgura : t.grupos;
}

// Plain rows, scaled: stops at the first sample past the image's right edge.
template <Clase C, int M, bool K>
KSTV_ISA void SpanPlanoEscalado(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t inicio,
                                int32_t paso, const uint16_t* paleta, const uint8_t* vis) {
    if (inicio < 0 || paso <= 0 || cuenta <= 0) return;
    const int32_t primera = inicio >> 16;
    for (int32_t hecho = 0; hecho < cuenta; hecho += kMaxColumnas) {
        const int32_t pedidas = cuenta - hecho < kMaxColumnas ? cuenta - hecho : kMaxColumnas;
        const ColumnasEscaladas& t = Columnas(int64_t(inicio) + int64_t(hecho) * paso, paso, pedidas, im.ancho);
        FilaPlanoEscalada<C, M, K>(im, fila, dst + hecho, t, GruposPlano<C>(im, t), primera, paleta, vis);
        if (t.n < pedidas) return;
    }
}

// A cursor over the coded bytes of one run-length row; every read stays inside the image's block.
struct CursorRLE {
    const uint8_t* datos;
    int32_t pos, fin;
    int32_t estado = 0, cuenta = 0;

    KSTV_ISA bool Empieza(const GEBitmap& im, int32_t fila) {
        datos = im.datos;
        fin = im.tamano;
        if (!datos || fila < 0 || fila >= im.alto) return false;
        pos = im.GetOffsetFila(fila);
        if (pos < 0 || pos > fin) return false;
        return Lee();
    }
    // Reads the count byte of the current state's run; false at the end of the block or when the
    // run's indices would pass it.
    KSTV_ISA bool Lee() {
        if (pos >= fin) return false;
        cuenta = datos[pos++];
        return estado == 0 || cuenta <= fin - pos;
    }
    // Moves past the current run to the next one.
    KSTV_ISA bool Siguiente() {
        if (estado != 0) pos += cuenta;
        estado = (estado + 1) & 3;
        return Lee();
    }
};

// What a decoded run-length row's writer keeps for a whole draw: the blend's weight and, on
// lanes, its vector and the classes' constants.
struct ConstantesClases {
    uint16_t a;
#ifdef KSTV_SPANS_VECTORES
    lanes::V av, cero, uno;
#endif
    KSTV_ISA explicit ConstantesClases(uint16_t alfa) : a(alfa) {
#ifdef KSTV_SPANS_VECTORES
        av = lanes::Peso(alfa);
        cero = _mm256_setzero_si256();
        uno = lanes::Todos(1);
#endif
    }
};

#ifdef KSTV_SPANS_VECTORES
// Sixteen pixels of a decoded run-length image from destination x, source si, classes c and
// visibility vi.
template <int M, bool E, bool K>
__attribute__((always_inline)) KSTV_ISA inline lanes::V GrupoClases(lanes::V x, lanes::V si, lanes::V c, lanes::V vi,
                                                                    const ConstantesClases& k) {
    using namespace lanes;
    const V translucido = _mm256_cmpeq_epi16(c, k.uno);
    if constexpr (M == DIBUJO_ALFA) {
        // Transparent pixels blend with weight 0, which leaves them: the sign of class 0 is 0.
        const V w = _mm256_sign_epi16(k.av, c);
        return PixelLanes<Clase::RLE, M, E, K, false>(x, Elige(si, MedioExacto(x, si), translucido), vi, w);
    } else {
        const V r = Elige(PixelLanes<Clase::RLE, M, E, K, false>(x, si, vi, k.av),
                          PixelLanes<Clase::RLE, M, E, K, true>(x, si, vi, k.av), translucido);
        return Elige(r, x, _mm256_cmpeq_epi16(c, k.cero));
    }
}
#endif

// n pixels of a decoded run-length image, each drawn by its class (2 solid, 1 translucent, 0 not
// at all). On lanes a row whose length is not a multiple of sixteen ends with one more group,
// its last sixteen pixels, worked out from the destination as it was before the row: a pixel
// both groups hold is written twice with the same value.
template <int M, bool E, bool K>
__attribute__((always_inline)) KSTV_ISA inline void
FilaClases(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict cl,
           const uint8_t* __restrict v, int32_t n, const ConstantesClases& k) {
    int32_t i = 0;
#ifdef KSTV_SPANS_VECTORES
    if (n >= 16) {
        using namespace lanes;
        const int32_t ultimo = n - 16;
        V cola = k.cero;
        if (ultimo & 15)
            cola = GrupoClases<M, E, K>(Carga(d + ultimo), Carga(s + ultimo), Bytes(cl + ultimo),
                                        K ? Bytes(v + ultimo) : k.cero, k);
        for (; i <= ultimo; i += 16)
            Guarda(d + i,
                   GrupoClases<M, E, K>(Carga(d + i), Carga(s + i), Bytes(cl + i), K ? Bytes(v + i) : k.cero, k));
        if (ultimo & 15) Guarda(d + ultimo, cola);
        return;
    }
#endif
    for (; i < n; i++) {
        const uint16_t x = d[i];
        const uint8_t vi = K ? v[i] : uint8_t(0);
        if constexpr (M == DIBUJO_ALFA) {
            // Translucent pixels blend their half-way colour: one blend for both classes.
            const uint16_t fuente = cl[i] == 1 ? carril::MedioExacto(x, s[i]) : s[i];
            const uint16_t r = Pixel<Clase::RLE, M, E, K, false>(x, fuente, vi, k.a);
            d[i] = cl[i] != 0 ? r : x;
        } else {
            const uint16_t solido = Pixel<Clase::RLE, M, E, K, false>(x, s[i], vi, k.a);
            const uint16_t translucido = Pixel<Clase::RLE, M, E, K, true>(x, s[i], vi, k.a);
            d[i] = cl[i] == 2 ? solido : cl[i] == 1 ? translucido : x;
        }
    }
}

#ifdef KSTV_SPANS_VECTORES
// Sixteen pixels of a mirrored row of n: source pixels j to j + 15, turned round in registers,
// over destination pixels n - 16 - j to n - 1 - j.
__attribute__((always_inline)) KSTV_ISA inline lanes::V
GrupoEspejo(const uint16_t* d, const uint16_t* s, const uint8_t* cl, int32_t n, int32_t j, const ConstantesClases& k) {
    using namespace lanes;
    const V vuelta = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13, 10, 11, 8,
                                      9, 6, 7, 4, 5, 2, 3, 0, 1);
    const __m128i vueltaBytes = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const V si = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(Carga(s + j), vuelta), 0x4E);
    const V c =
        _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cl + j)), vueltaBytes));
    return GrupoClases<DIBUJO_NORMAL, false, false>(Carga(d + (n - 16 - j)), si, c, k.cero, k);
}
#endif

// n pixels of a decoded run-length image in mode 1, mirrored: source pixel j goes to d[n - 1 - j];
// on lanes a row ends as FilaClases's.
__attribute__((always_inline)) KSTV_ISA inline void FilaClasesEspejo(uint16_t* __restrict d,
                                                                     const uint16_t* __restrict s,
                                                                     const uint8_t* __restrict cl, int32_t n,
                                                                     [[maybe_unused]] const ConstantesClases& k) {
    int32_t j = 0;
#ifdef KSTV_SPANS_VECTORES
    if (n >= 16) {
        const int32_t ultimo = n - 16;
        lanes::V cola = k.cero;
        if (ultimo & 15) cola = GrupoEspejo(d, s, cl, n, ultimo, k);
        for (; j <= ultimo; j += 16) lanes::Guarda(d + (n - 16 - j), GrupoEspejo(d, s, cl, n, j, k));
        if (ultimo & 15) lanes::Guarda(d, cola);
        return;
    }
#endif
    uint16_t* p = d + (n - 1);
    for (; j < n; j++) {
        const uint16_t x = p[-j];
        p[-j] = cl[j] == 2 ? s[j] : cl[j] == 1 ? carril::Medio(x, s[j]) : x;
    }
}

// The same with the draw's weight read here.
template <int M, bool E, bool K>
KSTV_ISA void AplicaClases(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict cl,
                           const uint8_t* __restrict v, int32_t n) {
    FilaClases<M, E, K>(d, s, cl, v, n, ConstantesClases(uint16_t(AlfaSpan)));
}

// Unscaled rows of a decoded run-length image.
template <int M, bool K, bool Espejo>
KSTV_ISA void SpanRLEExpandido(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t salto,
                               const uint8_t* vis) {
    const size_t base = size_t(fila) * size_t(im.ancho) + size_t(salto);
    const uint16_t* s = im.expansion + base;
    const uint8_t* cl = im.expansionClases + base;
    if constexpr (Espejo) {
        FilaClasesEspejo(dst, s, cl, cuenta, ConstantesClases{0});
    } else {
        AplicaClases<M, false, K>(dst, s, cl, vis, cuenta);
    }
}

// Row fila of a decoded run-length image, scaled, through column table t from destination pixel
// d; primera is the span's first column (the mask's first entry).
template <int M, bool K>
KSTV_ISA inline void FilaRLEExpandidaEscalada(const GEBitmap& im, int32_t fila, uint16_t* d, const ColumnasEscaladas& t,
                                              int32_t primera, const uint8_t* vis) {
    const size_t base = size_t(fila) * size_t(im.ancho);
    const uint16_t* s = im.expansion + base;
    const uint8_t* cl = im.expansionClases + base;
    uint16_t tmp[kTrozo];
    uint8_t ctmp[kTrozo], vtmp[kTrozo];
    int32_t k = 0;
#ifdef KSTV_SPANS_VECTORES
    if constexpr (!K) {
        // Sixteen pixels and their classes gathered and drawn in registers.
        using namespace lanes;
        const ConstantesClases kc{uint16_t(AlfaSpan)};
        for (; k + 16 <= t.n && k / 8 + 2 <= t.gruposHolgura; k += 16) {
            const int32_t g = k / 8;
            const V si = _mm256_inserti128_si256(_mm256_castsi128_si256(Grupo16(s, t, g)), Grupo16(s, t, g + 1), 1);
            const V c = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(Grupo8(cl, t, g), Grupo8(cl, t, g + 1)));
            Guarda(d + k, GrupoClases<M, true, K>(Carga(d + k), si, c, kc.cero, kc));
        }
    }
#endif
    for (; k < t.n; k += kTrozo) {
        const int32_t m = t.n - k < kTrozo ? t.n - k : kTrozo;
        Recoge16(s, t, t.gruposHolgura, k, m, tmp);
        Recoge8(cl, t, t.gruposHolgura, k, m, ctmp);
        if constexpr (K)
            for (int32_t j = 0; j < m; j++) vtmp[j] = vis[t.col[k + j] - primera];
        AplicaClases<M, true, K>(d + k, tmp, ctmp, vtmp, m);
    }
}

// Scaled rows of a decoded run-length image: stops at the first sample past the right edge.
template <int M, bool K>
KSTV_ISA void SpanRLEExpandidoEscalado(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t inicio,
                                       int32_t paso, const uint8_t* vis) {
    const int32_t primera = inicio >> 16;
    for (int32_t hecho = 0; hecho < cuenta; hecho += kMaxColumnas) {
        const int32_t pedidas = cuenta - hecho < kMaxColumnas ? cuenta - hecho : kMaxColumnas;
        const ColumnasEscaladas& t = Columnas(int64_t(inicio) + int64_t(hecho) * paso, paso, pedidas, im.ancho);
        FilaRLEExpandidaEscalada<M, K>(im, fila, dst + hecho, t, primera, vis);
        if (t.n < pedidas) return;
    }
}

// n pixels of the coded bytes from offset o, gathered into tmp through the palette.
KSTV_ISA inline const uint16_t* PixelesRun(const GEBitmap& im, int32_t o, int32_t n, const uint16_t* paleta,
                                           uint16_t* tmp) {
    const uint8_t* idx = im.datos + o;
    for (int32_t j = 0; j < n; j++) tmp[j] = paleta[idx[j]];
    return tmp;
}

// Run-length rows from the coded bytes, cuenta pixels from column salto, both checked.
template <int M, bool K, bool Espejo>
__attribute__((noinline)) KSTV_ISA void SpanRLECodificado(const GEBitmap& im, int32_t fila, uint16_t* dst,
                                                          int32_t cuenta, int32_t salto, const uint16_t* paleta,
                                                          const uint8_t* vis) {
    CursorRLE c;
    if (!c.Empieza(im, fila)) return;
    while (c.cuenta <= salto) {
        salto -= c.cuenta;
        if (!c.Siguiente()) return;
    }
    // Enter the run holding the first wanted pixel.
    int32_t resto = c.cuenta - salto;
    int32_t o = c.pos + salto;
    int32_t i = 0;
    uint16_t tmp[kTrozo];
    for (;;) {
        const int32_t k = resto < cuenta - i ? resto : cuenta - i;
        if (c.estado != 0) {
            const uint16_t* s = PixelesRun(im, o, k, paleta, tmp);
            if constexpr (Espejo) {
                uint16_t* p = dst + (cuenta - 1 - i);
                if (c.estado != 2)
                    for (int32_t j = 0; j < k; j++) p[-j] = carril::Medio(p[-j], s[j]);
                else
                    for (int32_t j = 0; j < k; j++) p[-j] = s[j];
            } else if (c.estado != 2) {
                Aplica<Clase::RLE, M, false, K, true>(dst + i, s, K ? vis + i : nullptr, k);
            } else {
                Aplica<Clase::RLE, M, false, K, false>(dst + i, s, K ? vis + i : nullptr, k);
            }
        }
        i += k;
        if (i >= cuenta) return;
        if (!c.Siguiente()) return;
        resto = c.cuenta;
        o = c.pos;
    }
}

// Run-length rows, unscaled; Espejo writes from the span's last pixel leftwards. The decoded
// rows are drawn here, the coded ones (and their buffers) apart, so that a decoded row's call
// sets up nothing else.
template <int M, bool K, bool Espejo>
KSTV_ISA void SpanRLE(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t salto, int32_t,
                      const uint16_t* paleta, const uint8_t* vis) {
    // Never past the image's right edge: the next row's bytes follow this one's.
    if (salto < 0 || cuenta > im.ancho - salto) cuenta = im.ancho - salto;
    if (cuenta <= 0) return;
    if (im.expansionClases) {
        if (fila >= 0 && fila < im.alto && salto >= 0)
            SpanRLEExpandido<M, K, Espejo>(im, fila, dst, cuenta, salto, vis);
        return;
    }
    SpanRLECodificado<M, K, Espejo>(im, fila, dst, cuenta, salto, paleta, vis);
}

// Run-length rows, scaled: the samples falling in each run are gathered and drawn together;
// transparent runs are crossed in one step.
template <int M, bool K>
KSTV_ISA void SpanRLEEscalado(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t inicio,
                              int32_t paso, const uint16_t* paleta, const uint8_t* vis) {
    if (cuenta <= 0 || inicio < 0 || paso <= 0) return;
    if (im.expansionClases) {
        if (fila >= 0 && fila < im.alto) SpanRLEExpandidoEscalado<M, K>(im, fila, dst, cuenta, inicio, paso, vis);
        return;
    }
    CursorRLE c;
    if (!c.Empieza(im, fila)) return;
    const int64_t primera = inicio >> 16;
    const int64_t limite = int64_t(im.ancho) << 16;
    int64_t inicioRun = 0; // first column of the current run
    int32_t k = 0;
    uint16_t tmp[kTrozo];
    uint8_t vtmp[kTrozo];
    while (k < cuenta) {
        const int64_t finRun = inicioRun + c.cuenta;
        const int64_t pos = int64_t(inicio) + int64_t(k) * paso;
        if (pos >= limite) return;
        if ((pos >> 16) >= finRun) {
            inicioRun = finRun;
            if (!c.Siguiente()) return;
            continue;
        }
        // Samples up to the run's end, the image's edge or the span's end.
        const int64_t finMuestras = std::min(finRun << 16, limite);
        int64_t m = (finMuestras - pos + paso - 1) / paso;
        if (m > cuenta - k) m = cuenta - k;
        if (c.estado == 0) {
            k += int32_t(m);
            continue;
        }
        const int32_t n = m < kTrozo ? int32_t(m) : kTrozo;
        const int32_t base = c.pos - int32_t(inicioRun);
        int64_t p = pos;
        for (int32_t j = 0; j < n; j++, p += paso) {
            const int64_t col = p >> 16;
            tmp[j] = paleta[c.datos[base + int32_t(col)]];
            if constexpr (K) vtmp[j] = vis[col - primera];
        }
        if (c.estado != 2)
            Aplica<Clase::RLE, M, true, K, true>(dst + k, tmp, vtmp, n);
        else
            Aplica<Clase::RLE, M, true, K, false>(dst + k, tmp, vtmp, n);
        k += n;
    }
}

template <Clase C, int M, bool E, bool K> constexpr FuncionSpan Escritor() {
    if constexpr (C == Clase::RLE) {
        if constexpr (E)
            return &SpanRLEEscalado<M, K>;
        else
            return &SpanRLE<M, K, false>;
    } else {
        if constexpr (E)
            return &SpanPlanoEscalado<C, M, K>;
        else
            return &SpanPlano<C, M, K>;
    }
}

// Mode 0 has a writer only in the first run-length entry (the mirrored span). Decided on the
// index, not by comparing the writer's address with null, which sanitised builds cannot fold.
template <Clase C, size_t I> constexpr bool TieneEntrada() { return I % 7 != 0 || (C == Clase::RLE && I == 0); }

template <Clase C, size_t I> constexpr FuncionSpan Entrada() {
    constexpr int M = int(I % 7);
    constexpr bool E = (I / 7) % 2 != 0;
    constexpr bool K = I >= 14;
    if constexpr (!TieneEntrada<C, I>()) {
        return nullptr;
    } else if constexpr (M == 0) {
        return &SpanRLE<DIBUJO_NORMAL, false, true>;
    } else {
        // Modes 3 and 4 share one writer except for unmasked 16-bit images.
        constexpr int M2 = (M == DIBUJO_MEDIO_EXACTO && !(C == Clase::P16 && !K)) ? int(DIBUJO_MEDIO) : M;
        return Escritor<C, M2, E, K>();
    }
}

template <Clase C, size_t... I> constexpr TablaSpans Genera(std::index_sequence<I...>) { return {Entrada<C, I>()...}; }

// A mask row of zeros, for rows no source covers.
alignas(64) constexpr uint8_t kFilaCeros[TAMANO_BUFFER_FILA_ELEMENTO] = {};

// n bytes into d, each the largest of the F rows' bytes there; each row is read over its n bytes
// only.
template <int F> KSTV_ISA inline void MaximoFilas(const uint8_t* const* fila, int32_t n, uint8_t* d) {
#ifdef KSTV_SPANS_VECTORES
    // Groups of 32 (or 16), the last one ending at n and overlapping the one before.
    if (n >= 32) {
        for (int32_t i = 0;; i += 32) {
            if (i > n - 32) i = n - 32;
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fila[0] + i));
            for (int j = 1; j < F; j++)
                v = _mm256_max_epu8(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fila[j] + i)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
            if (i == n - 32) return;
        }
    }
    if (n >= 16) {
        for (const int32_t i : {0, n - 16}) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fila[0] + i));
            for (int j = 1; j < F; j++)
                v = _mm_max_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(fila[j] + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
        }
        return;
    }
#endif
    for (int32_t i = 0; i < n; i++) {
        uint8_t v = fila[0][i];
        for (int j = 1; j < F; j++) v = std::max(v, fila[j][i]);
        d[i] = v;
    }
}

// The mask rows of a masked whole draw, row after row: read where the element keeps them while
// it holds them as plain bytes (no call a row; a row of one source covering the span read there,
// of several or of sources covering part of it merged into the shared row buffer, of none the
// row of zeros), else through its row reads into that buffer.
class FilasMascara {
public:
    // m null for unmasked draws, which never ask.
    KSTV_ISA explicit FilasMascara(const MascaraBloque* m)
        : m_(m), enSitio_(m && m->factor == 1.0f && m->n > 0 && m->n <= TAMANO_BUFFER_FILA_ELEMENTO) {}
    // Row r of the draw's mask, or null when the element leaves it empty.
    KSTV_ISA const uint8_t* Fila(int32_t r) {
        const MascaraBloque& m = *m_;
        const int32_t f = int32_t((m.fila + r * m.pasoFila) >> 16);
        const int64_t k = int64_t(f) - desde_;
        llamada = false;
        if (k >= 0 && k < tramo_.filas) return Une(k);
        llamada = true;
        if (enSitio_ && (k < 0 || k >= aparte_)) {
            enSitio_ = m.elemento->FilasEnSitio(f, m.x, m.n, m.nivel, tramo_);
            desde_ = f;
            aparte_ = 0;
            if (enSitio_ && tramo_.filas > 0 && Valido()) {
                Reparte();
                return Une(0);
            }
            aparte_ = tramo_.filas == 0 ? std::max(tramo_.aparte, 1) : 1;
            tramo_.filas = 0;
        }
        const int lee = m.factor == 1.0f ? m.elemento->LeeFila(f, m.x, m.n, BufferFilaElemento, m.nivel)
                                         : m.elemento->LeeFilaEscalada(f, m.x, m.n, BufferFilaElemento, m.factor);
        return lee == 0 ? BufferFilaElemento : nullptr;
    }
    // Whether the last row called the element's code.
    bool llamada = false;

private:
    static constexpr int32_t kMaxPiezas = 2 * GEFilasMascara::kMaxFuentes + 1;
    // Columns desde to hasta of the span, covered by the same sources.
    struct Pieza {
        int32_t desde, hasta, fuentes;
        int32_t fuente[GEFilasMascara::kMaxFuentes];
    };

    KSTV_ISA bool Valido() const {
        if (tramo_.fuentes < 0 || tramo_.fuentes > GEFilasMascara::kMaxFuentes) return false;
        for (int32_t j = 0; j < tramo_.fuentes; j++)
            if (!tramo_.bytes[j] || tramo_.desde[j] < 0 || tramo_.desde[j] > tramo_.hasta[j] || tramo_.hasta[j] > m_->n)
                return false;
        return true;
    }
    // Cuts the span where a source starts or ends, once for the rows held in place.
    KSTV_ISA void Reparte() {
        const int32_t n = m_->n;
        enteras_ = true;
        for (int32_t j = 0; j < tramo_.fuentes; j++) enteras_ &= tramo_.desde[j] == 0 && tramo_.hasta[j] == n;
        if (enteras_) return;
        int32_t cortes[2 * GEFilasMascara::kMaxFuentes + 2] = {0, n};
        int32_t c = 2;
        for (int32_t j = 0; j < tramo_.fuentes; j++) {
            cortes[c++] = tramo_.desde[j];
            cortes[c++] = tramo_.hasta[j];
        }
        for (int32_t i = 1; i < c; i++)
            for (int32_t h = i; h > 0 && cortes[h - 1] > cortes[h]; h--) std::swap(cortes[h - 1], cortes[h]);
        piezas_ = 0;
        for (int32_t i = 0; i + 1 < c; i++) {
            if (cortes[i] == cortes[i + 1]) continue;
            Pieza& p = pieza_[piezas_++];
            p = Pieza{cortes[i], cortes[i + 1], 0, {}};
            for (int32_t j = 0; j < tramo_.fuentes; j++)
                if (tramo_.desde[j] <= p.desde && p.hasta <= tramo_.hasta[j]) p.fuente[p.fuentes++] = j;
        }
    }
    // Row k of the rows held in place.
    KSTV_ISA const uint8_t* Une(int64_t k) const {
        if (tramo_.fuentes == 0) return kFilaCeros;
        if (!enteras_) return UnePiezas(k);
        if (tramo_.fuentes == 1) return tramo_.bytes[0] + k * tramo_.paso[0];
        const uint8_t* filas[GEFilasMascara::kMaxFuentes] = {};
        for (int32_t j = 0; j < tramo_.fuentes; j++) filas[j] = tramo_.bytes[j] + k * tramo_.paso[j];
        if (tramo_.fuentes == 2)
            MaximoFilas<2>(filas, m_->n, BufferFilaElemento);
        else if (tramo_.fuentes == 3)
            MaximoFilas<3>(filas, m_->n, BufferFilaElemento);
        else
            MaximoFilas<4>(filas, m_->n, BufferFilaElemento);
        return BufferFilaElemento;
    }
    // Row k when a source covers part of the span: piece by piece into the shared row buffer,
    // zeros where no source reaches.
    KSTV_ISA const uint8_t* UnePiezas(int64_t k) const {
        for (int32_t i = 0; i < piezas_; i++) {
            const Pieza& p = pieza_[i];
            uint8_t* d = BufferFilaElemento + p.desde;
            const int32_t l = p.hasta - p.desde;
            const uint8_t* filas[GEFilasMascara::kMaxFuentes] = {};
            for (int32_t t = 0; t < p.fuentes; t++) {
                const int32_t j = p.fuente[t];
                filas[t] = tramo_.bytes[j] + k * tramo_.paso[j] + (p.desde - tramo_.desde[j]);
            }
            if (p.fuentes == 0)
                std::memset(d, 0, size_t(l));
            else if (p.fuentes == 1)
                std::memcpy(d, filas[0], size_t(l));
            else if (p.fuentes == 2)
                MaximoFilas<2>(filas, l, d);
            else if (p.fuentes == 3)
                MaximoFilas<3>(filas, l, d);
            else
                MaximoFilas<4>(filas, l, d);
        }
        return BufferFilaElemento;
    }
    const MascaraBloque* m_;
    bool enSitio_;
    // Whether every source held covers the whole span, else its pieces.
    bool enteras_ = true;
    int32_t piezas_ = 0;
    Pieza pieza_[kMaxPiezas];
    // Rows from desde_: the first tramo_.filas held in place, else the first aparte_ read apart.
    int64_t desde_ = 0;
    int32_t aparte_ = 0;
    GEFilasMascara tramo_;
};

// The rows of writer F in one loop, the writer inlined into it, so that a small draw pays its
// rows' set-up once and no call per row; K: a masked writer, each row's mask found just before it
// is drawn.
template <FuncionSpan F, bool K>
__attribute__((flatten)) KSTV_ISA void Bloque(const GEBitmap& im, int64_t fila, int64_t pasoFila, int32_t filas,
                                              uint8_t* destino, int64_t pitch, int32_t cuenta, int32_t inicio,
                                              int32_t paso, const uint16_t* paleta, const MascaraBloque* mascara) {
    const int64_t fin = int64_t(im.alto) << 16;
    [[maybe_unused]] FilasMascara vis(mascara);
    for (int32_t r = 0; r < filas && fila < fin; r++, destino += pitch, fila += pasoFila) {
        if constexpr (K) {
            if (const uint8_t* v = vis.Fila(r))
                F(im, int32_t(fila >> 16), reinterpret_cast<uint16_t*>(destino), cuenta, inicio, paso, paleta, v);
        } else {
            F(im, int32_t(fila >> 16), reinterpret_cast<uint16_t*>(destino), cuenta, inicio, paso, paleta, nullptr);
        }
    }
}

// The rows of a scaled writer in one loop, their column table looked up once for the draw and
// each row drawn through it; spans longer than one table, and coded run-length rows, which need
// none, go row by row through writer F.
template <Clase C, int M, bool K>
__attribute__((flatten)) KSTV_ISA void
BloqueEscalado(const GEBitmap& im, int64_t fila, int64_t pasoFila, int32_t filas, uint8_t* destino, int64_t pitch,
               int32_t cuenta, int32_t inicio, int32_t paso, const uint16_t* paleta, const MascaraBloque* mascara) {
    constexpr FuncionSpan F = Escritor<C, M, true, K>();
    if (inicio < 0 || paso <= 0 || cuenta <= 0) return;
    if (cuenta > kMaxColumnas || (C == Clase::RLE && !im.expansionClases)) {
        Bloque<F, K>(im, fila, pasoFila, filas, destino, pitch, cuenta, inicio, paso, paleta, mascara);
        return;
    }
    const int32_t primera = inicio >> 16;
    const ColumnasEscaladas* t = &Columnas(inicio, paso, cuenta, im.ancho);
    const int32_t grupos = GruposPlano<C>(im, *t);
    const int64_t fin = int64_t(im.alto) << 16;
    [[maybe_unused]] FilasMascara filasMascara(mascara);
    for (int32_t r = 0; r < filas && fila < fin; r++, destino += pitch, fila += pasoFila) {
        const uint8_t* vis = nullptr;
        if constexpr (K) {
            vis = filasMascara.Fila(r);
            if (!vis) continue;
            // Code not of this file may have read the element's row: the table is looked up again.
            if (filasMascara.llamada) t = &Columnas(inicio, paso, cuenta, im.ancho);
        }
        const int32_t f = int32_t(fila >> 16);
        if constexpr (C == Clase::RLE) {
            if (f >= 0) FilaRLEExpandidaEscalada<M, K>(im, f, reinterpret_cast<uint16_t*>(destino), *t, primera, vis);
        } else {
            FilaPlanoEscalada<C, M, K>(im, f, reinterpret_cast<uint16_t*>(destino), *t, grupos, primera, paleta, vis);
        }
    }
}

// Rows a narrow draw of a decoded run-length image fetches its destination ahead.
constexpr int32_t kFilasAdelanto = 6;

// Asks for the bytes from p to be fetched for writing.
KSTV_ISA inline void Adelanta(const uint8_t* p, int32_t bytes) {
    if (bytes <= 0) return;
    for (int32_t b = 0; b < bytes; b += 64) __builtin_prefetch(p + b, 1);
    __builtin_prefetch(p + bytes - 1, 1);
}

// The rows of an unmasked, unscaled draw of a run-length image in mode M, mirrored with Espejo.
// A decoded image's rows are drawn here, their checks, pointers and lane constants set once for
// the draw; coded rows go row by row through SpanRLE.
template <int M, bool Espejo>
__attribute__((flatten)) KSTV_ISA void BloqueRLE(const GEBitmap& im, int64_t fila, int64_t pasoFila, int32_t filas,
                                                 uint8_t* destino, int64_t pitch, int32_t cuenta, int32_t salto,
                                                 int32_t paso, const uint16_t* paleta, const MascaraBloque* mascara) {
    if (!im.expansionClases) {
        Bloque<&SpanRLE<M, false, Espejo>, false>(im, fila, pasoFila, filas, destino, pitch, cuenta, salto, paso,
                                                  paleta, mascara);
        return;
    }
    // As SpanRLE: never past the image's right edge, nothing left of its left one.
    const int32_t ancho = im.ancho;
    if (salto < 0) return;
    if (cuenta > ancho - salto) cuenta = ancho - salto;
    if (cuenta <= 0) return;
    const uint16_t* const pixeles = im.expansion + salto;
    const uint8_t* const clases = im.expansionClases + salto;
    const ConstantesClases k{uint16_t(AlfaSpan)};
    // Narrow draws fetch each destination row a few rows ahead (a frame's sprites find theirs out
    // of the first-level cache); wide rows are left to the processor.
    const int32_t bytes = cuenta <= 256 ? 2 * cuenta : 0;
    const int64_t fin = int64_t(im.alto) << 16;
    for (int32_t r = 0; r < filas && fila < fin; r++, destino += pitch, fila += pasoFila) {
        if (fila < 0) continue;
        // Only a row the draw writes.
        if (r + kFilasAdelanto < filas && fila + kFilasAdelanto * pasoFila < fin)
            Adelanta(destino + kFilasAdelanto * pitch, bytes);
        const size_t base = size_t(fila >> 16) * size_t(ancho);
        if constexpr (Espejo)
            FilaClasesEspejo(reinterpret_cast<uint16_t*>(destino), pixeles + base, clases + base, cuenta, k);
        else
            FilaClases<M, false, false>(reinterpret_cast<uint16_t*>(destino), pixeles + base, clases + base, nullptr,
                                        cuenta, k);
    }
}

template <Clase C, size_t I> constexpr FuncionBloque EntradaBloque() {
    constexpr int M = int(I % 7);
    constexpr bool E = (I / 7) % 2 != 0;
    constexpr bool K = I >= 14;
    if constexpr (!TieneEntrada<C, I>()) {
        return nullptr;
    } else if constexpr (E) {
        constexpr int M2 = (M == DIBUJO_MEDIO_EXACTO && !(C == Clase::P16 && !K)) ? int(DIBUJO_MEDIO) : M;
        return &BloqueEscalado<C, M2, K>;
    } else if constexpr (C == Clase::RLE && !K) {
        // Entry 0 is the mirrored copy.
        constexpr int M2 = M == 0 ? int(DIBUJO_NORMAL) : M == DIBUJO_MEDIO_EXACTO ? int(DIBUJO_MEDIO) : M;
        return &BloqueRLE<M2, M == 0>;
    } else {
        return &Bloque<Entrada<C, I>(), K>;
    }
}

template <Clase C, size_t... I> constexpr TablaBloques GeneraBloques(std::index_sequence<I...>) {
    return {EntradaBloque<C, I>()...};
}

constexpr TablaSpans kTablaRLE = Genera<Clase::RLE>(std::make_index_sequence<28>{});
constexpr TablaSpans kTabla16 = Genera<Clase::P16>(std::make_index_sequence<28>{});
constexpr TablaSpans kTabla8 = Genera<Clase::P8>(std::make_index_sequence<28>{});
constexpr TablaBloques kBloquesRLE = GeneraBloques<Clase::RLE>(std::make_index_sequence<28>{});
constexpr TablaBloques kBloques16 = GeneraBloques<Clase::P16>(std::make_index_sequence<28>{});
constexpr TablaBloques kBloques8 = GeneraBloques<Clase::P8>(std::make_index_sequence<28>{});
