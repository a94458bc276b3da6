// JPEG decoding through libjpeg. Fatal decoding errors return to the caller as a failure.
#include "LibreriaGrafica/GEJpeg.h"

#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/LimitesImagen.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/Memoria.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
// After jpeglib.h: the message codes and the warning macro.
#include <jerror.h>
}

// Decodes JPEG streams into 5:6:5 pixels or palette indices, with libjpeg pulling its bytes in
// blocks through the request. CargaJPEGStream runs DecodificaJPEG twice on one request: the first
// pass has no pixels and learns the size, the second fills a block of that size after the stream
// is rewound. The source and error callbacks share that request, which carries libjpeg's message
// back. Fatal errors jump out of libjpeg to the setjmp in DecodificaJPEG, where the pass frees its
// memory and returns 0.
int32_t GEPeticionJPEG::Lee(void* buffer, int32_t tamano) { return fichero ? fichero->Read(buffer, tamano) : 0; }

namespace {

constexpr int32_t TAMANO_BLOQUE_JPEG = 16384;
// A header may claim up to 65500 × 65500 pixels; pictures here are screen-sized.
constexpr int64_t MAX_PIXELS_JPEG = kMaxPixelsImagen;

// mgr has to stay the first member: libjpeg hands back only cinfo->src, and the callbacks cast
// that pointer to the whole structure.
struct FuenteJPEG {
    jpeg_source_mgr mgr;
    GEPeticionJPEG* peticion;
    JOCTET bloque[TAMANO_BLOQUE_JPEG + 2];
};

// Reached by casting cinfo->err, so here too mgr stays first.
struct ErrorJPEG {
    jpeg_error_mgr mgr;
    std::jmp_buf salto;
    GEPeticionJPEG* peticion;
    // The data ran out: that, not what libjpeg then makes of the marker put in, is the reason.
    bool cortado;
};

// format_message is not told how much room it has, so the request's text must hold libjpeg's
// longest message.
static_assert(sizeof(GEPeticionJPEG::motivo) >= JMSG_LENGTH_MAX, "room for one libjpeg message");

void InitFuente(j_decompress_ptr) {}
void TerminaFuente(j_decompress_ptr) {}

// Returns TRUE even at the end of the data, because FALSE would make libjpeg suspend decoding and
// wait for more input.
boolean LlenaBuffer(j_decompress_ptr cinfo) {
    auto* f = reinterpret_cast<FuenteJPEG*>(cinfo->src);
    int32_t n = f->peticion->Lee(f->bloque, TAMANO_BLOQUE_JPEG);
    if (n <= 0) {
        // Asked for more past the end: the file is cut short. As libjpeg's own readers do, the
        // warning is noted and an end-of-image marker lets the picture finish.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        reinterpret_cast<ErrorJPEG*>(cinfo->err)->cortado = true;
        f->bloque[0] = 0xFF;
        f->bloque[1] = JPEG_EOI;
        n = 2;
    }
    f->mgr.next_input_byte = f->bloque;
    f->mgr.bytes_in_buffer = size_t(n);
    return TRUE;
}

// Consumes whole blocks until the rest of the skip lies inside the current one. With 500 bytes
// buffered, skipping 20000 leaves 19500, then 3116 after a full block of 16384, and reading
// resumes at byte 3116 of the next block. Past the end each refill brings 2 bytes, so the loop
// still finishes.
void SaltaDatos(j_decompress_ptr cinfo, long n) {
    auto* f = reinterpret_cast<FuenteJPEG*>(cinfo->src);
    if (n <= 0) return;
    while (size_t(n) > f->mgr.bytes_in_buffer) {
        n -= long(f->mgr.bytes_in_buffer);
        LlenaBuffer(cinfo);
    }
    f->mgr.next_input_byte += n;
    f->mgr.bytes_in_buffer -= size_t(n);
}

// Keeps the first message of the pass in the request instead of printing it.
void GuardaMensaje(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorJPEG*>(cinfo->err);
    if (e->peticion->motivo[0] == 0) (*cinfo->err->format_message)(cinfo, e->peticion->motivo);
}

void SalidaError(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorJPEG*>(cinfo->err);
    // A fatal message replaces an earlier warning, except when the data ran out: that warning is
    // already stored.
    if (!e->cortado) (*cinfo->err->format_message)(cinfo, e->peticion->motivo);
    std::longjmp(e->salto, 1);
}

} // namespace

int DecodificaJPEG(GEPeticionJPEG& p) {
    jpeg_decompress_struct cinfo;
    ErrorJPEG error;
    FuenteJPEG* fuente = static_cast<FuenteJPEG*>(AllocMemoria(sizeof(FuenteJPEG)));
    if (!fuente) return 0;
    // Objects touched after a longjmp are kept in memory that setjmp does not roll back.
    JSAMPLE* volatile filaRGB = nullptr;
    // Zeroed so that jpeg_destroy_decompress finds no memory manager to release if
    // jpeg_create_decompress itself fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    p.motivo[0] = 0;
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = SalidaError;
    error.mgr.output_message = GuardaMensaje;
    error.peticion = &p;
    error.cortado = false;
    // Armed before the first libjpeg call that can fail; an error from there on lands here with a
    // nonzero value.
    if (setjmp(error.salto)) {
        jpeg_destroy_decompress(&cinfo);
        FreeMemoria(filaRGB);
        FreeMemoria(fuente);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    fuente->peticion = &p;
    fuente->mgr.init_source = InitFuente;
    fuente->mgr.fill_input_buffer = LlenaBuffer;
    fuente->mgr.skip_input_data = SaltaDatos;
    fuente->mgr.resync_to_restart = jpeg_resync_to_restart;
    fuente->mgr.term_source = TerminaFuente;
    fuente->mgr.next_input_byte = nullptr;
    // An empty buffer makes libjpeg call LlenaBuffer for its first byte.
    fuente->mgr.bytes_in_buffer = 0;
    cinfo.src = &fuente->mgr;

    jpeg_read_header(&cinfo, TRUE);
    if (p.pixels) {
        cinfo.dct_method = JDCT_IFAST;
        // Greyscale files too come out as R, G, B.
        cinfo.out_color_space = JCS_RGB;
        int32_t colores = 0;
        if (p.paleta) {
            // The smallest of the request, 256 and the palette's size, since an index is one byte:
            // 300 requested with 16 in the palette gives 16.
            colores = p.numColores < 256 ? p.numColores : 256;
            if (colores > p.paleta->numColores) colores = p.paleta->numColores;
            if (colores <= 0) {
                jpeg_destroy_decompress(&cinfo);
                FreeMemoria(fuente);
                return 0;
            }
            cinfo.quantize_colors = TRUE;
            cinfo.two_pass_quantize = FALSE;
            cinfo.dither_mode = (p.opciones & GEPeticionJPEG::OPCION_SIN_DITHER) ? JDITHER_NONE : JDITHER_FS;
            // libjpeg's map has one row per component while rgb interleaves them: colour 5's green
            // goes from rgb[16] to mapa[1][5]. jpeg_destroy_decompress releases this pool memory.
            JSAMPARRAY mapa =
                (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, JDIMENSION(colores), 3);
            for (int32_t i = 0; i < colores; i++)
                for (int k = 0; k < 3; k++) mapa[k][i] = p.paleta->rgb[3 * i + k];
            cinfo.colormap = mapa;
            cinfo.actual_number_of_colors = colores;
        }
        jpeg_start_decompress(&cinfo);
        int32_t w = int32_t(cinfo.output_width);
        int32_t filas = int32_t(cinfo.output_height);
        // With alto -100 and a picture of 80 rows, they are stored in rows 99 down to 20; with
        // alto 100, in rows 0 to 79.
        int32_t pedidas = p.alto < 0 ? -p.alto : p.alto;
        if (pedidas < filas) filas = pedidas;
        int32_t paso = p.alto < 0 ? -1 : 1;
        // Bottom-up storage puts the first row in the destination's last row.
        int32_t y = p.alto < 0 ? pedidas - 1 : 0;
        auto* destino = static_cast<uint8_t*>(p.pixels);
        if (p.paleta) {
            while (int32_t(cinfo.output_scanline) < filas) {
                JSAMPROW fila = destino + size_t(y) * size_t(w);
                jpeg_read_scanlines(&cinfo, &fila, 1);
                y += paso;
            }
        } else {
            filaRGB = static_cast<JSAMPLE*>(AllocMemoria(size_t(w) * 3));
            if (!filaRGB) std::longjmp(error.salto, 1);
            while (int32_t(cinfo.output_scanline) < filas) {
                JSAMPROW fila = filaRGB;
                jpeg_read_scanlines(&cinfo, &fila, 1);
                uint16_t* d = reinterpret_cast<uint16_t*>(destino) + size_t(y) * size_t(w);
                for (int32_t x = 0; x < w; x++) {
                    const JSAMPLE* c = filaRGB + 3 * x;
                    // Keeps the top 5, 6 and 5 bits: (255, 128, 8) gives 63488 + 1024 + 1 = 64513.
                    d[x] = uint16_t(((c[0] >> 3) << 11) + ((c[1] >> 2) << 5) + (c[2] >> 3));
                }
                y += paso;
            }
            FreeMemoria(filaRGB);
            // Cleared because an error in jpeg_finish_decompress would jump to the cleanup above,
            // which frees this pointer too.
            filaRGB = nullptr;
        }
        p.ancho = w;
        p.alto = int32_t(cinfo.output_height);
        // Rows left undecoded are skipped rather than finished.
        if (cinfo.output_scanline < cinfo.output_height)
            jpeg_abort_decompress(&cinfo);
        else
            jpeg_finish_decompress(&cinfo);
    } else {
        p.ancho = int32_t(cinfo.image_width);
        p.alto = int32_t(cinfo.image_height);
    }
    jpeg_destroy_decompress(&cinfo);
    FreeMemoria(fuente);
    return 1;
}

void* CargaJPEGStream(Fichero* fichero, int32_t* ancho, int32_t* alto, GEPaleta* paleta, int64_t maxPixels,
                      std::string* motivo) {
    if (motivo) motivo->clear();
    if (!fichero) return nullptr;
    GEPeticionJPEG p;
    p.paleta = paleta;
    p.numColores = paleta ? paleta->numColores : 0;
    p.fichero = fichero;
    // Also used on success, so a picture that decoded with a warning passes its reason on.
    auto conMotivo = [&](void* resultado) {
        if (motivo) *motivo = p.motivo;
        return resultado;
    };
    if (!DecodificaJPEG(p)) return conMotivo(nullptr);
    int32_t w = p.ancho, h = p.alto;
    if (w <= 0 || h <= 0) return nullptr;
    int64_t total = int64_t(w) * h;
    if (maxPixels > 0 && total > maxPixels) return nullptr;
    size_t bytes = size_t(total) * (paleta ? 1 : 2);
    // The header pass has consumed part of the stream, so the second pass starts over from byte 0.
    fichero->Seek(0, Fichero::SEEK_INICIO);
    void* bloque = AllocMemoria(bytes);
    if (!bloque) return nullptr;
    std::memset(bloque, 0, bytes);
    p.pixels = bloque;
    p.alto = h;
    if (!DecodificaJPEG(p) || p.ancho != w || p.alto != h) {
        FreeMemoria(bloque);
        return conMotivo(nullptr);
    }
    if (ancho) *ancho = w;
    if (alto) *alto = h;
    return conMotivo(bloque);
}

void* CargaJPEG(const char* nombre, int32_t* ancho, int32_t* alto, GEPaleta* paleta) {
    if (!g_GestorFicheros || !nombre) return nullptr;
    Fichero* f = g_GestorFicheros->Open(nombre, 0);
    if (!f) return nullptr;
    std::string motivo;
    void* bloque = CargaJPEGStream(f, ancho, alto, paleta, MAX_PIXELS_JPEG, &motivo);
    CloseFichero(f);
    if (!motivo.empty()) {
        std::fprintf(stderr, "kstv2: %s: %s\n", nombre, motivo.c_str());
        MuestraAviso("%s: %s", nombre, motivo.c_str());
    }
    return bloque;
}

int GEImagenJPEG::Carga(const char* nombre, GEPaleta* pal) {
    Libera();
    paleta = pal;
    // On failure the old size stays, so ancho and alto describe an image only while cargada is
    // true.
    pixels = CargaJPEG(nombre, &ancho, &alto, pal);
    if (!pixels) return 1;
    cargada = true;
    return 0;
}

void GEImagenJPEG::Libera() {
    // The block came from AllocMemoria and belongs to this object; the palette is borrowed and
    // left alone.
    if (cargada) FreeMemoria(pixels);
    pixels = nullptr;
    cargada = false;
}
