// Span writers: the templates of SpansBitmapPlantillas.h built for the baseline instruction set
// and, on x86-64, once more for AVX2; the tables of the wider set are used when the processor
// has it.
#include "LibreriaGrafica/SpansBitmap.h"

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
#define KSTV_ISA __attribute__((target("avx2")))
#define KSTV_SPANS_VECTORES 1
#include "LibreriaGrafica/SpansBitmapPlantillas.h"
#undef KSTV_SPANS_VECTORES
#undef KSTV_ISA
} // namespace avx2
#endif

struct Tablas {
    const TablaSpans* rle;
    const TablaSpans* p16;
    const TablaSpans* p8;
};

// Chosen once, at the first use, by what the processor offers.
const Tablas& Elegidas() {
    static const Tablas t = [] {
#ifdef KSTV_SPANS_AVX2
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) return Tablas{&avx2::kTablaRLE, &avx2::kTabla16, &avx2::kTabla8};
#endif
        return Tablas{&base::kTablaRLE, &base::kTabla16, &base::kTabla8};
    }();
    return t;
}

} // namespace

const TablaSpans* TablaSpansConjunto(int32_t conjunto, int32_t clase) {
    Tablas t{&base::kTablaRLE, &base::kTabla16, &base::kTabla8};
#ifdef KSTV_SPANS_AVX2
    if (conjunto == 1) {
        __builtin_cpu_init();
        if (!__builtin_cpu_supports("avx2")) return nullptr;
        t = {&avx2::kTablaRLE, &avx2::kTabla16, &avx2::kTabla8};
    } else if (conjunto != 0) {
        return nullptr;
    }
#else
    if (conjunto != 0) return nullptr;
#endif
    return clase == 0 ? t.rle : clase == 1 ? t.p16 : clase == 2 ? t.p8 : nullptr;
}

const TablaSpans& TablaSpansRLE = *Elegidas().rle;
const TablaSpans& TablaSpans16 = *Elegidas().p16;
const TablaSpans& TablaSpans8 = *Elegidas().p8;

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
        if (escalado || mascara || (modo & 0xF) != DIBUJO_NORMAL) return nullptr;
        return t[0];
    }
    SetAlfaSpan(alfa);
    return t[size_t(IndiceSpan(int32_t(modo & 0xF), escalado != 0, mascara != 0))];
}
