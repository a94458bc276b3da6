// Span writers: templates over the image kind, the mode, scaling and the mask. The pixel rule of
// every (kind, mode, scaled, masked) lives in Regla::Pon; the walks over plain rows and run-length
// rows are shared by every mode.
#include "LibreriaGrafica/SpansBitmap.h"

#include <cstring>
#include <utility>

namespace {

enum class Clase { RLE, P16, P8 };

// What mode M does to destination pixel p for source pixel s; trans marks translucent
// run-length pixels, v is the visibility byte (0 visible, 1 half, 2 hidden) of masked writers.
template <Clase C, int M, bool E, bool K> struct Regla {
    static inline void Pon(uint16_t* p, uint16_t s, bool trans, uint8_t v) {
        if constexpr (K) {
            if (v >= 2) return;
        }
        const uint16_t d = *p;
        if constexpr (M == DIBUJO_NORMAL) {
            if (trans) {
                if constexpr (K && E) {
                    if (v != 0) return;
                }
                *p = MedioRGB565(d, s);
            } else if constexpr (K) {
                *p = v ? MedioRGB565(d, s) : s;
            } else {
                *p = s;
            }
        } else if constexpr (M == DIBUJO_RESTA) {
            *p = RestaRGB565(d, s);
        } else if constexpr (M == DIBUJO_MEDIO || M == DIBUJO_MEDIO_EXACTO) {
            if constexpr (K && E && C != Clase::P16) {
                if (v != 0) return;
            }
            if constexpr (M == DIBUJO_MEDIO_EXACTO && C == Clase::P16 && !K)
                *p = MedioExactoRGB565(d, s);
            else
                *p = MedioRGB565(d, s);
        } else if constexpr (M == DIBUJO_SUMA) {
            *p = SumaRGB565(d, s);
        } else {
            *p = trans ? MezclaRGB565(d, MedioExactoRGB565(d, s)) : MezclaRGB565(d, s);
        }
    }

    // Two solid pixels at once (unmasked only), same result as Pon on each half.
    static inline uint32_t Doble(uint32_t d, uint32_t s) {
        if constexpr (M == DIBUJO_NORMAL)
            return s;
        else if constexpr (M == DIBUJO_RESTA)
            return RestaRGB565Doble(d, s);
        else if constexpr (M == DIBUJO_MEDIO_EXACTO && C == Clase::P16)
            return MedioExactoRGB565Doble(d, s);
        else if constexpr (M == DIBUJO_MEDIO || M == DIBUJO_MEDIO_EXACTO)
            return MedioRGB565Doble(d, s);
        else if constexpr (M == DIBUJO_SUMA)
            return SumaRGB565Doble(d, s);
        else
            return MezclaRGB565Doble(d, s);
    }
};

inline uint32_t Lee32(const uint16_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Escribe32(uint16_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

template <Clase C> inline uint16_t Fuente(const uint8_t* fila, int32_t col, const uint16_t* paleta) {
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
void SpanPlano(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t salto, int32_t,
               const uint16_t* paleta, const uint8_t* vis) {
    using R = Regla<C, M, false, K>;
    if (salto < 0 || salto >= im.ancho) return;
    if (cuenta > im.ancho - salto) cuenta = im.ancho - salto;
    if (cuenta <= 0) return;
    const uint8_t* src = im.GetDatosFila(fila);
    int32_t col = salto;
    if constexpr (C == Clase::P16 && M == DIBUJO_NORMAL && !K) {
        std::memcpy(dst, src + 2 * size_t(col), size_t(cuenta) * 2);
        return;
    }
    if constexpr (K) {
        int32_t i = 0;
        // Four visibility bytes at a time: all hidden is skipped whole.
        for (; i + 4 <= cuenta; i += 4) {
            uint32_t v4;
            std::memcpy(&v4, vis + i, 4);
            if (v4 == 0x02020202u) continue;
            for (int32_t j = 0; j < 4; j++) R::Pon(dst + i + j, Fuente<C>(src, col + i + j, paleta), false, vis[i + j]);
        }
        for (; i < cuenta; i++) R::Pon(dst + i, Fuente<C>(src, col + i, paleta), false, vis[i]);
    } else {
        int32_t i = 0;
        if (reinterpret_cast<uintptr_t>(dst) & 2) {
            R::Pon(dst, Fuente<C>(src, col, paleta), false, 0);
            i = 1;
        }
        for (; i + 2 <= cuenta; i += 2) {
            uint32_t s =
                uint32_t(Fuente<C>(src, col + i, paleta)) | (uint32_t(Fuente<C>(src, col + i + 1, paleta)) << 16);
            Escribe32(dst + i, R::Doble(Lee32(dst + i), s));
        }
        if (i < cuenta) R::Pon(dst + i, Fuente<C>(src, col + i, paleta), false, 0);
    }
}

// Plain rows, scaled: stops at the first sample past the image's right edge.
template <Clase C, int M, bool K>
void SpanPlanoEscalado(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t inicio, int32_t paso,
                       const uint16_t* paleta, const uint8_t* vis) {
    using R = Regla<C, M, true, K>;
    if (inicio < 0 || paso <= 0) return;
    const uint8_t* src = im.GetDatosFila(fila);
    const int64_t ancho = im.ancho;
    const int32_t primera = inicio >> 16;
    int64_t pos = inicio;
    int32_t k = 0;
    if constexpr (!K) {
        if ((reinterpret_cast<uintptr_t>(dst) & 2) && k < cuenta && (pos >> 16) < ancho) {
            R::Pon(dst, Fuente<C>(src, int32_t(pos >> 16), paleta), false, 0);
            pos += paso;
            k = 1;
        }
        for (; k + 2 <= cuenta; k += 2) {
            int64_t c1 = (pos + paso) >> 16;
            if (c1 >= ancho) break;
            uint32_t s = uint32_t(Fuente<C>(src, int32_t(pos >> 16), paleta)) |
                         (uint32_t(Fuente<C>(src, int32_t(c1), paleta)) << 16);
            Escribe32(dst + k, R::Doble(Lee32(dst + k), s));
            pos += 2 * int64_t(paso);
        }
    }
    for (; k < cuenta; k++, pos += paso) {
        int64_t c = pos >> 16;
        if (c >= ancho) return;
        R::Pon(dst + k, Fuente<C>(src, int32_t(c), paleta), false, K ? vis[c - primera] : 0);
    }
}

// A cursor over the coded bytes of one run-length row; every read stays inside the image's block.
struct CursorRLE {
    const uint8_t* datos;
    int32_t pos, fin;
    int32_t estado = 0, cuenta = 0;

    bool Empieza(const GEBitmap& im, int32_t fila) {
        datos = im.datos;
        fin = im.tamano;
        if (!datos || fila < 0 || fila >= im.alto) return false;
        pos = im.GetOffsetFila(fila);
        if (pos < 0 || pos > fin) return false;
        return Lee();
    }
    // Reads the count byte of the current state's run; false at the end of the block or when the
    // run's indices would pass it.
    bool Lee() {
        if (pos >= fin) return false;
        cuenta = datos[pos++];
        return estado == 0 || cuenta <= fin - pos;
    }
    // Moves past the current run to the next one.
    bool Siguiente() {
        if (estado != 0) pos += cuenta;
        estado = (estado + 1) & 3;
        return Lee();
    }
};

// Run-length rows, unscaled; Espejo writes from the span's last pixel leftwards.
template <int M, bool K, bool Espejo>
void SpanRLE(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t salto, int32_t,
             const uint16_t* paleta, const uint8_t* vis) {
    using R = Regla<Clase::RLE, M, false, K>;
    // Never past the image's right edge: the next row's bytes follow this one's.
    if (salto < 0 || cuenta > im.ancho - salto) cuenta = im.ancho - salto;
    if (cuenta <= 0) return;
    CursorRLE c;
    if (!c.Empieza(im, fila)) return;
    while (c.cuenta <= salto) {
        salto -= c.cuenta;
        if (!c.Siguiente()) return;
    }
    // Enter the run holding the first wanted pixel.
    int32_t resto = c.cuenta - salto;
    const uint8_t* idx = c.datos + c.pos + salto;
    int32_t i = 0;
    for (;;) {
        int32_t k = resto < cuenta - i ? resto : cuenta - i;
        if (c.estado != 0) {
            const bool trans = c.estado != 2;
            for (int32_t j = 0; j < k; j++) {
                uint16_t* p = Espejo ? dst + (cuenta - 1 - (i + j)) : dst + i + j;
                if constexpr (M == DIBUJO_NORMAL && !K) {
                    *p = trans ? MedioRGB565(*p, paleta[idx[j]]) : paleta[idx[j]];
                } else {
                    R::Pon(p, paleta[idx[j]], trans, K ? vis[i + j] : 0);
                }
            }
        }
        i += k;
        if (i >= cuenta) return;
        if (!c.Siguiente()) return;
        resto = c.cuenta;
        idx = c.datos + c.pos;
    }
}

// Run-length rows, scaled: the sample position is followed run by run; transparent runs are
// crossed in one step.
template <int M, bool K>
void SpanRLEEscalado(const GEBitmap& im, int32_t fila, uint16_t* dst, int32_t cuenta, int32_t inicio, int32_t paso,
                     const uint16_t* paleta, const uint8_t* vis) {
    using R = Regla<Clase::RLE, M, true, K>;
    if (cuenta <= 0 || inicio < 0 || paso <= 0) return;
    CursorRLE c;
    if (!c.Empieza(im, fila)) return;
    const int64_t primera = inicio >> 16;
    int64_t inicioRun = 0; // first column of the current run
    int32_t k = 0;
    while (k < cuenta) {
        const int64_t finRun = inicioRun + c.cuenta;
        const int64_t pos = int64_t(inicio) + int64_t(k) * paso;
        if ((pos >> 16) >= im.ancho) return;
        if ((pos >> 16) >= finRun) {
            inicioRun = finRun;
            if (!c.Siguiente()) return;
            continue;
        }
        if (c.estado == 0) {
            // First k whose sample reaches the run's end.
            int64_t faltan = ((finRun << 16) - pos + paso - 1) / paso;
            k = faltan >= cuenta - k ? cuenta : k + int32_t(faltan);
            continue;
        }
        const bool trans = c.estado != 2;
        const int64_t col = pos >> 16;
        R::Pon(dst + k, paleta[c.datos[c.pos + (col - inicioRun)]], trans, K ? vis[col - primera] : 0);
        k++;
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

template <Clase C, size_t I> constexpr FuncionSpan Entrada() {
    constexpr int M = int(I % 7);
    constexpr bool E = (I / 7) % 2 != 0;
    constexpr bool K = I >= 14;
    if constexpr (M == 0) {
        if constexpr (C == Clase::RLE && I == 0)
            return &SpanRLE<DIBUJO_NORMAL, false, true>;
        else
            return nullptr;
    } else {
        // Modes 3 and 4 share one writer except for unmasked 16-bit images.
        constexpr int M2 = (M == DIBUJO_MEDIO_EXACTO && !(C == Clase::P16 && !K)) ? int(DIBUJO_MEDIO) : M;
        return Escritor<C, M2, E, K>();
    }
}

template <Clase C, size_t... I> constexpr TablaSpans Genera(std::index_sequence<I...>) { return {Entrada<C, I>()...}; }

} // namespace

const TablaSpans TablaSpansRLE = Genera<Clase::RLE>(std::make_index_sequence<28>{});
const TablaSpans TablaSpans16 = Genera<Clase::P16>(std::make_index_sequence<28>{});
const TablaSpans TablaSpans8 = Genera<Clase::P8>(std::make_index_sequence<28>{});

FuncionSpan GEBitmapPlano::GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) {
    if (ancho == 0 || (tipo & TIPO_32) || (modo & 0xF) > 6) return nullptr;
    SetAlfaSpan(alfa);
    const TablaSpans& t = (tipo & TIPO_16) ? TablaSpans16 : TablaSpans8;
    return t[size_t(IndiceSpan(int32_t(modo & 0xF), escalado != 0, mascara != 0))];
}

FuncionSpan GEBitmapRLE::GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) {
    if (ancho == 0 || (modo & 0xF) > 6) return nullptr;
    if (modo & DIBUJO_ESPEJO) {
        if (escalado || mascara || (modo & 0xF) != DIBUJO_NORMAL) return nullptr;
        return TablaSpansRLE[0];
    }
    SetAlfaSpan(alfa);
    return TablaSpansRLE[size_t(IndiceSpan(int32_t(modo & 0xF), escalado != 0, mascara != 0))];
}
