// Graphic libraries and their reader. Every count, offset and size of the file is checked against
// the stream's length before it is used.
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include "LibreriaGrafica/GEJpeg.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <new>

namespace {

// Reads a graphic library into memory, or builds a one-image library from a JPEG, and finds its
// images and palettes by name. GELectorGRL loads the header and both entry tables in Abre, after
// which LeeImagen and LeePaleta seek to each item's data by the offset in its entry.
// GELibreriaGrafica::Construye drives the reader and owns the resulting arrays; images point at
// palettes inside the same library. Loading is all or nothing: a failure empties the library and
// returns 1.
int32_t LeeInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// A short read counts as a failure. n is 64-bit so that sizes computed from file fields arrive
// without wrapping.
bool Lee(Fichero* f, void* destino, int64_t n) {
    if (n < 0 || n > INT32_MAX) return false;
    return n == 0 || f->Read(destino, int32_t(n)) == int32_t(n);
}

// Names compare in their first 32 characters, ignoring case.
bool MismoNombre(const char* registro, const char* nombre) { return IgualTextoSinCaso(registro, nombre, 32); }

// A name may fill all 32 bytes without a terminator, hence the 33rd character.
void CopiaNombre(char (&destino)[33], const uint8_t* origen) {
    std::memcpy(destino, origen, 32);
    destino[32] = 0;
}

} // namespace

// ---- GELectorGRL ----

int32_t GELectorGRL::Campo(const uint8_t* entrada, int32_t offset) const { return LeeInt32(entrada + offset); }

// The library is read from f's current position, which need not be 0. On failure f stays open and
// remains the caller's, since propio is false.
int GELectorGRL::Abre(Fichero* f) {
    Cierra();
    if (!f) return 1;
    fichero = f;
    propio = false;
    auto falla = [this]() {
        Cierra();
        return 1;
    };
    int32_t inicio = f->Tell();
    tamanoFichero_ = f->GetTamano();
    if (inicio < 0 || tamanoFichero_ < inicio) return falla();
    if (!Lee(f, cabecera, TAMANO_CABECERA_GRL)) return falla();
    numImagenes_ = LeeInt32(cabecera + 8);
    numPaletas_ = LeeInt32(cabecera + 12);
    int64_t resto = int64_t(tamanoFichero_) - inicio - TAMANO_CABECERA_GRL;
    // The 64-bit products keep large counts from wrapping, and tables that do not fit in the rest
    // of the stream are refused before memory is requested for them.
    if (numImagenes_ < 0 || numPaletas_ < 0 ||
        int64_t(numImagenes_) * TAMANO_ENTRADA_IMAGEN_GRL + int64_t(numPaletas_) * TAMANO_ENTRADA_PALETA_GRL > resto) {
        numImagenes_ = numPaletas_ = 0;
        return falla();
    }
    if (numImagenes_ > 0) {
        size_t n = size_t(numImagenes_) * TAMANO_ENTRADA_IMAGEN_GRL;
        entradasImagen_ = static_cast<uint8_t*>(AllocMemoria(n));
        if (!entradasImagen_ || !Lee(f, entradasImagen_, int64_t(n))) return falla();
    }
    if (numPaletas_ > 0) {
        size_t n = size_t(numPaletas_) * TAMANO_ENTRADA_PALETA_GRL;
        entradasPaleta_ = static_cast<uint8_t*>(AllocMemoria(n));
        if (!entradasPaleta_ || !Lee(f, entradasPaleta_, int64_t(n))) return falla();
    }
    // Data offsets in both tables count from here, the byte after the palette table.
    inicioDatos = f->Tell();
    return 0;
}

// Closes the stream only when propio says the reader owns it; with fichero cleared, a second call
// closes nothing.
void GELectorGRL::Cierra() {
    if (propio && fichero) CloseFichero(fichero);
    fichero = nullptr;
    propio = false;
    FreeMemoria(entradasImagen_);
    FreeMemoria(entradasPaleta_);
    entradasImagen_ = nullptr;
    entradasPaleta_ = nullptr;
    numImagenes_ = numPaletas_ = 0;
}

void GELectorGRL::GetEntradaPaleta(int32_t i, GERegistroPaleta& r) {
    std::memset(&r, 0, sizeof r);
    if (i < 0 || i >= numPaletas_) return;
    // Bytes 0 to 31 hold the name, 32 to 35 the data offset that LeePaleta uses, 40 to 43 the
    // colour count.
    const uint8_t* e = entradasPaleta_ + size_t(i) * TAMANO_ENTRADA_PALETA_GRL;
    CopiaNombre(r.nombre, e);
    r.numColores = Campo(e, 40);
}

void GELectorGRL::GetEntradaImagen(int32_t i, GERegistroImagen& r) {
    std::memset(&r, 0, sizeof r);
    if (i < 0 || i >= numImagenes_) return;
    const uint8_t* e = entradasImagen_ + size_t(i) * TAMANO_ENTRADA_IMAGEN_GRL;
    CopiaNombre(r.nombre, e);
    r.paleta = Campo(e, 40);
    r.tipo = Campo(e, 44);
    r.ancho = Campo(e, 48);
    r.alto = Campo(e, 52);
    r.puntoX = Campo(e, 56);
    r.puntoY = Campo(e, 60);
}

bool GELectorGRL::VeADatos(int32_t offset) {
    // With data starting at 500 in a stream of 1000 bytes, offset 500 passes and 501 fails. At 500
    // nothing is left, so the caller must still check the size it reads.
    if (offset < 0 || int64_t(inicioDatos) + offset > tamanoFichero_) return false;
    fichero->Seek(inicioDatos + offset, Fichero::SEEK_INICIO);
    return fichero->Tell() == inicioDatos + offset;
}

int GELectorGRL::LeePaleta(int32_t i, GEPaleta& paleta) {
    if (i < 0 || i >= numPaletas_ || !fichero) return 1;
    const uint8_t* e = entradasPaleta_ + size_t(i) * TAMANO_ENTRADA_PALETA_GRL;
    int32_t n = Campo(e, 40);
    if (n <= 0 || !VeADatos(Campo(e, 32))) return 1;
    // Checked before Crea allocates, so a false count costs no memory: 256 colours need 768 bytes.
    if (int64_t(n) * 3 > int64_t(tamanoFichero_) - fichero->Tell()) return 1;
    if (paleta.Crea(n, 1) != 0) return 1;
    if (!Lee(fichero, paleta.rgb, int64_t(n) * 3)) {
        paleta.Libera();
        return 1;
    }
    return 0;
}

int GELectorGRL::LeeImagen(int32_t i, GEBitmapRLE& imagen) {
    if (i < 0 || i >= numImagenes_ || !fichero) return 1;
    GERegistroImagen r;
    GetEntradaImagen(i, r);
    const uint8_t* e = entradasImagen_ + size_t(i) * TAMANO_ENTRADA_IMAGEN_GRL;
    if (!VeADatos(Campo(e, 32))) return 1;
    uint8_t b[4];
    if (!Lee(fichero, b, 4)) return 1;
    int32_t s = LeeInt32(b);
    // An image of another coding gets no pixels here: only its point is set, and the result is
    // still 0.
    if ((r.tipo & 0xF) == GRL_CODIFICACION_RLE) {
        int64_t resto = int64_t(tamanoFichero_) - fichero->Tell();
        // s counts the bytes before the last 4 per row: for s = 1000 and 50 rows, 1200 bytes must
        // remain.
        if (s < 0 || r.ancho < 0 || r.alto < 0 || int64_t(s) + 4 * int64_t(r.alto) > resto) return 1;
        if (imagen.Crea(r.ancho, r.alto, s) != 0) return 1;
        if (!Lee(fichero, imagen.bloque, int64_t(s) + 4 * int64_t(r.alto)) || !imagen.ValidaFilas()) {
            imagen.Libera();
            return 1;
        }
    }
    imagen.puntoX = r.puntoX;
    imagen.puntoY = r.puntoY;
    return 0;
}

// ---- GELibreriaGrafica ----

int GELibreriaGrafica::Carga(const char* ruta) {
    Libera();
    if (!g_GestorFicheros || !ruta) return 1;
    Fichero* f = g_GestorFicheros->Open(ruta, 0);
    if (!f) return 1;
    GELectorGRL lector;
    if (lector.Abre(f) != 0) {
        CloseFichero(f);
        return 1;
    }
    // From here lector.Cierra closes f, whether Construye succeeds or not; before this, a failed
    // Abre leaves that to Carga.
    lector.propio = true;
    int r = Construye(lector);
    lector.Cierra();
    return r;
}

// The caller keeps the stream: propio stays false, so Cierra leaves it open where the last read
// ended.
int GELibreriaGrafica::CargaDeStream(Fichero* f) {
    Libera();
    GELectorGRL lector;
    if (lector.Abre(f) != 0) return 1;
    int r = Construye(lector);
    lector.Cierra();
    return r;
}

int GELibreriaGrafica::Construye(GELectorGRL& lector) {
    Libera();
    int32_t ni = lector.GetNumImagenes();
    int32_t np = lector.GetNumPaletas();
    auto falla = [this]() {
        Libera();
        return 1;
    };
    if (ni > 0) {
        registrosImagen = new (std::nothrow) GERegistroImagen[size_t(ni)]();
        // The trailing () sets the pointers to null, which is what images without an object keep.
        imagenes = new (std::nothrow) GEBitmap*[size_t(ni)]();
        if (!registrosImagen || !imagenes) return falla();
    }
    if (np > 0) {
        registrosPaleta = new (std::nothrow) GERegistroPaleta[size_t(np)]();
        paletas = new (std::nothrow) GEPaleta[size_t(np)];
        if (!registrosPaleta || !paletas) return falla();
    }
    numImagenes = ni;
    numPaletas = np;
    for (int32_t i = 0; i < np; i++) lector.GetEntradaPaleta(i, registrosPaleta[i]);
    numPlanos = 0;
    numRLE = 0;
    for (int32_t i = 0; i < ni; i++) {
        lector.GetEntradaImagen(i, registrosImagen[i]);
        // Counted first so that the run-length images share one array, whose elements do not move
        // while imagenes points at them.
        if ((registrosImagen[i].tipo & 0xF) == GRL_CODIFICACION_RLE) numRLE++;
    }
    if (numRLE > 0) {
        rles = new (std::nothrow) GEBitmapRLE[size_t(numRLE)];
        if (!rles) return falla();
    }
    int32_t siguiente = 0;
    for (int32_t i = 0; i < ni; i++) {
        const GERegistroImagen& r = registrosImagen[i];
        // Only run-length images have an object.
        if ((r.tipo & 0xF) != GRL_CODIFICACION_RLE) continue;
        GEBitmapRLE* imagen = &rles[siguiente++];
        if (lector.LeeImagen(i, *imagen) != 0) return falla();
        imagenes[i] = imagen;
        if (!(r.tipo & GRL_SIN_PALETA)) {
            if (r.paleta < 0 || r.paleta >= np) return falla();
            // The address can be taken before the colours are read, because LeePaleta below fills
            // these same objects.
            imagen->paleta = &paletas[r.paleta];
        }
    }
    // One unreadable palette rejects the whole library, even if no image uses it.
    for (int32_t i = 0; i < np; i++)
        if (lector.LeePaleta(i, paletas[i]) != 0) return falla();
    return 0;
}

// With a palette path the image is stored as 8-bit indices, without one as 16-bit pixels.
int GELibreriaGrafica::CreaDeImagen(const char* rutaJpeg, const char* nombre, const char* rutaPaleta) {
    Libera();
    auto falla = [this]() {
        Libera();
        return 1;
    };
    registrosImagen = new (std::nothrow) GERegistroImagen[1]();
    imagenes = new (std::nothrow) GEBitmap*[1]();
    planos = new (std::nothrow) GEBitmapPlano[1];
    if (!registrosImagen || !imagenes || !planos) return falla();
    numImagenes = 1;
    numPlanos = 1;
    GEPaleta* paleta = nullptr;
    if (rutaPaleta) {
        paletas = new (std::nothrow) GEPaleta[1];
        if (!paletas) return falla();
        numPaletas = 1;
        paleta = &paletas[0];
        if (paleta->Crea(256, 1) != 0) return falla();
        // A palette file that does not open is no failure; the palette stays as Crea left it.
        Fichero* f = g_GestorFicheros ? g_GestorFicheros->Open(rutaPaleta, 0) : nullptr;
        if (f) {
            // What a shorter file does not supply stays black.
            f->Read(paleta->rgb, 768);
            CloseFichero(f);
        }
    }
    GEImagenJPEG jpeg;
    if (jpeg.Carga(rutaJpeg, paleta) != 0) return falla();
    GERegistroImagen& r = registrosImagen[0];
    if (nombre) {
        std::strncpy(r.nombre, nombre, 31);
        r.nombre[31] = 0;
    }
    r.paleta = 0;
    r.tipo = 0;
    r.ancho = jpeg.ancho;
    r.alto = jpeg.alto;
    GEBitmapPlano& plano = planos[0];
    if (plano.Crea(jpeg.ancho, jpeg.alto, paleta ? 8 : 16) != 0) return falla();
    size_t bytesFila = size_t(jpeg.ancho) * (paleta ? 1 : 2);
    // Copied because jpeg frees its block on return. Source rows are tightly packed, 640 pixels
    // taking 640 bytes as indices or 1280 as 16-bit pixels, while GetFila gives each destination
    // row's place.
    for (int32_t y = 0; y < jpeg.alto; y++)
        std::memcpy(plano.GetFila(y), static_cast<const uint8_t*>(jpeg.pixels) + size_t(y) * bytesFila, bytesFila);
    plano.paleta = paleta;
    imagenes[0] = &plano;
    return 0;
}

// imagenes holds only pointers into rles and planos, so the images are deleted through those two.
// The nulls let this run again, as Construye does after Carga.
void GELibreriaGrafica::Libera() {
    delete[] rles;
    delete[] planos;
    delete[] paletas;
    delete[] imagenes;
    delete[] registrosImagen;
    delete[] registrosPaleta;
    rles = nullptr;
    planos = nullptr;
    paletas = nullptr;
    imagenes = nullptr;
    registrosImagen = nullptr;
    registrosPaleta = nullptr;
    numPaletas = numImagenes = numPlanos = numRLE = 0;
}

void GELibreriaGrafica::CalculaPaletas(const GEFormatoPixel& formato) {
    for (int32_t i = 0; i < numPaletas; i++) paletas[i].CalculaFila(formato, 1.0f, 1.0f, 1.0f, 0);
}

// Gives -1 for a null name or no match; among duplicate names the first entry wins.
int32_t GELibreriaGrafica::FindPaleta(const char* nombre) const {
    if (!nombre || !registrosPaleta) return -1;
    for (int32_t i = 0; i < numPaletas; i++)
        if (MismoNombre(registrosPaleta[i].nombre, nombre)) return i;
    return -1;
}

int32_t GELibreriaGrafica::FindBitmap(const char* nombre) const {
    if (!nombre || !registrosImagen) return -1;
    for (int32_t i = 0; i < numImagenes; i++)
        if (MismoNombre(registrosImagen[i].nombre, nombre)) return i;
    return -1;
}

GEPaleta* GELibreriaGrafica::GetPaleta(const char* nombre) {
    int32_t i = FindPaleta(nombre);
    // The pointer leads into the library's own array and is invalid after Libera or another load.
    return i < 0 ? nullptr : &paletas[i];
}

GEBitmap* GELibreriaGrafica::GetBitmap(const char* nombre) {
    int32_t i = FindBitmap(nombre);
    // Also null when the name exists but its image is not run-length coded; FindBitmap tells the
    // two cases apart.
    return i < 0 ? nullptr : imagenes[i];
}
