// Span writers: the templates of SpansBitmapPlantillas.h built for the baseline instruction set
// and, on x86-64, once more for AVX2; the tables of the wider set are used when the processor
// has it.
#include "LibreriaGrafica/SpansBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include "LibreriaGrafica/Carriles16.h"

#include <immintrin.h>
#endif

namespace {

namespace base {
#define KSTV_ISA
#include "LibreriaGrafica/SpansBitmapPlantillas.h"
#undef KSTV_ISA
} // namespace base

#if defined(__x86_64__)
#define KSTV_SPANS_AVX2 1
namespace avx2 {
// The target is set per function, so the rest of the program stays at the baseline and still runs
// on processors without AVX2.
#define KSTV_ISA __attribute__((target("avx2")))
#define KSTV_SPANS_VECTORES 1
#include "LibreriaGrafica/SpansBitmapPlantillas.h"
#undef KSTV_SPANS_VECTORES
#undef KSTV_ISA
} // namespace avx2
#endif

// One instruction set's six tables travel together, so a draw's span and whole-draw writers come
// from the same set.
struct Tablas {
    const TablaSpans* rle;
    const TablaSpans* p16;
    const TablaSpans* p8;
    const TablaBloques* bRle;
    const TablaBloques* b16;
    const TablaBloques* b8;
};

constexpr Tablas kTablasBase{&base::kTablaRLE,   &base::kTabla16,   &base::kTabla8,
                             &base::kBloquesRLE, &base::kBloques16, &base::kBloques8};
#ifdef KSTV_SPANS_AVX2
constexpr Tablas kTablasAvx2{&avx2::kTablaRLE,   &avx2::kTabla16,   &avx2::kTabla8,
                             &avx2::kBloquesRLE, &avx2::kBloques16, &avx2::kBloques8};
#endif

// Chosen once, at the first use, by what the processor offers.
const Tablas& Elegidas() {
    // A local static is built on first call, so static initialisers elsewhere can ask for a writer
    // before this file's own globals are ready.
    static const Tablas t = [] {
#ifdef KSTV_SPANS_AVX2
        // The references below call this during static initialisation, when the processor data may
        // not be filled in yet.
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) return kTablasAvx2;
#endif
        return kTablasBase;
    }();
    return t;
}

// Set conjunto's tables; null past the last set the processor runs.
const Tablas* TablasConjunto(int32_t conjunto) {
    if (conjunto == 0) return &kTablasBase;
#ifdef KSTV_SPANS_AVX2
    if (conjunto == 1) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? &kTablasAvx2 : nullptr;
    }
#endif
    return nullptr;
}

// The entry of a mode, scaled or not, masked or not; -1 when the image has none (as GetSpan).
int32_t IndiceBloque(const GEBitmap& im, ModoDibujo modo, uint8_t escalado, uint8_t mascara) {
    // Without the mode limit an index would slide into the next group: mode 8 unscaled gives 8,
    // the scaled writer of mode 1.
    if (im.ancho == 0 || (modo & 0xF) > 6) return -1;
    return IndiceSpan(int32_t(modo & 0xF), escalado != 0, mascara != 0);
}

} // namespace

const TablaSpans* TablaSpansConjunto(int32_t conjunto, int32_t clase) {
    const Tablas* t = TablasConjunto(conjunto);
    if (!t) return nullptr;
    return clase == 0 ? t->rle : clase == 1 ? t->p16 : clase == 2 ? t->p8 : nullptr;
}

const TablaBloques* TablaBloquesConjunto(int32_t conjunto, int32_t clase) {
    const Tablas* t = TablasConjunto(conjunto);
    if (!t) return nullptr;
    return clase == 0 ? t->bRle : clase == 1 ? t->b16 : clase == 2 ? t->b8 : nullptr;
}

// These references are bound during static initialisation; the methods below go through Elegidas()
// instead and so do not depend on that order.
const TablaSpans& TablaSpansRLE = *Elegidas().rle;
const TablaSpans& TablaSpans16 = *Elegidas().p16;
const TablaSpans& TablaSpans8 = *Elegidas().p8;

// The writer reads the process-wide weight when it runs, not here, so a later call with another
// alfa changes what this writer draws. Mode 6 scaled and masked picks 6 + 7 + 14 = 27, the last
// entry.
FuncionSpan GEBitmapPlano::GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) {
    if (ancho == 0 || (tipo & TIPO_32) || (modo & 0xF) > 6) return nullptr;
    SetAlfaSpan(alfa);
    const TablaSpans& t = (tipo & TIPO_16) ? *Elegidas().p16 : *Elegidas().p8;
    return t[size_t(IndiceSpan(int32_t(modo & 0xF), escalado != 0, mascara != 0))];
}

FuncionSpan GEBitmapRLE::GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) {
    if (ancho == 0 || (modo & 0xF) > 6) return nullptr;
    const TablaSpans& t = *Elegidas().rle;
    if (modo & DIBUJO_ESPEJO) {
        // Only the plain, unscaled, unmasked copy has a mirrored form. It uses no blend weight, so
        // this path leaves AlfaSpan as it was.
        if (escalado || mascara || (modo & 0xF) != DIBUJO_NORMAL) return nullptr;
        return t[0];
    }
    SetAlfaSpan(alfa);
    return t[size_t(IndiceSpan(int32_t(modo & 0xF), escalado != 0, mascara != 0))];
}

FuncionBloque GEBitmapPlano::GetBloque(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) {
    const int32_t i = IndiceBloque(*this, modo, escalado, mascara);
    // Both refusals come before SetAlfaSpan, so a null result leaves the weights untouched, and -1
    // never reaches the unsigned index.
    if (i < 0 || (tipo & TIPO_32)) return nullptr;
    SetAlfaSpan(alfa);
    return (*((tipo & TIPO_16) ? Elegidas().b16 : Elegidas().b8))[size_t(i)];
}

FuncionBloque GEBitmapRLE::GetBloque(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) {
    const int32_t i = IndiceBloque(*this, modo, escalado, mascara);
    if (i < 0) return nullptr;
    if (modo & DIBUJO_ESPEJO) {
        if (escalado || mascara || (modo & 0xF) != DIBUJO_NORMAL) return nullptr;
        // Entry 0 is taken directly because the index worked out above, 1 for this mode, is the
        // unmirrored copy.
        return (*Elegidas().bRle)[0];
    }
    SetAlfaSpan(alfa);
    return (*Elegidas().bRle)[size_t(i)];
}
