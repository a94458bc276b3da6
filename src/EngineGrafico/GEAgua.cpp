// The water file.
#include "EngineGrafico/GEAgua.h"

#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/LectorStream.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "utils/AvisoFichero.h"
#include "utils/GestorFicheros.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>

namespace {

// The first series given out is 1, so 0 stays the mark of a water that has neither been opened nor
// closed. The atomic counter is shared by all instances, so two waters do not get the same number.
uint64_t NuevaSerieAgua() {
    static std::atomic<uint64_t> siguiente{0};
    return siguiente.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

Fichero* GEAgua::AbreFichero(const char* n) {
    return g_GestorFicheros && n && *n ? g_GestorFicheros->Open(n, 0) : nullptr;
}

// Takes a new series even when nothing was open, and works from any half-filled state, which is
// why Abre can use it to undo a failed opening.
void GEAgua::Cierra() {
    serie_ = NuevaSerieAgua();
    if (fichero_) CloseFichero(fichero_);
    fichero_ = nullptr;
    // Pictures may still hold the lists: they keep released surfaces, which draw nothing.
    for (ListaAguaCompartida& l : superficies_)
        if (l)
            for (GESuperficieAgua& s : *l) s.Libera();
    superficies_.clear();
    offsets_.clear();
    texturas_.clear();
    // clear() alone keeps the capacity, which is 65536 bytes for each texture.
    texturas_.shrink_to_fit();
    paletas.reset();
    numTexturas_ = 0;
}

// On success the file stays open, because LeePuntoVista reads the surfaces later through offsets_.
// The name is stored before the opening is tried, so it is kept on failure too.
int GEAgua::Abre(const char* n) {
    Cierra();
    nombre = n ? n : "";
    ticks = kTickInicial;
    Fichero* f = AbreFichero(nombre.c_str());
    if (!f) return 1;
    fichero_ = f;
    // A file that is there but cannot be used is named; the scene goes on without its water.
    auto Falla = [this](const char* motivo) {
        Cierra();
        AvisaFichero(nombre.c_str(), (std::string(motivo) + "; the scene goes on without its water").c_str());
        return 1;
    };
    LectorStream r(f);
    uint32_t N = 0, T = 0;
    if (!r.LeeUint32(N) || !r.LeeUint32(T)) return Falla("ends before its counts");
    // Everything the head announces must be in the file before anything is allocated.
    const uint64_t cabeza = 4 * uint64_t(N) + uint64_t(T) * (kTamanoTextura + 1024);
    if (cabeza > r.Restante()) return Falla("counts past the end of the file");
    offsets_.resize(N);
    for (uint32_t& o : offsets_) {
        r.LeeUint32(o);
        if (o > r.Tamano()) return Falla("viewpoint offset past the end of the file");
    }
    numTexturas_ = T;
    texturas_.resize(size_t(T) * kTamanoTextura);
    // One palette is allocated even when T is 0, so a null pointer here means that the allocation
    // failed.
    paletas.reset(new (std::nothrow) GEPaleta[T ? T : 1]);
    if (!paletas || (T && !r.Lee(texturas_.data(), uint32_t(texturas_.size()))))
        return Falla("textures cannot be read");
    std::vector<uint8_t> colores(1024);
    for (uint32_t t = 0; t < T; t++) {
        GEPaleta& p = paletas[t];
        if (!r.Lee(colores.data(), 1024) || p.Crea(256, 2) != 0) return Falla("palettes cannot be read");
        for (int c = 0; c < 256; c++) {
            // Each colour takes four bytes, of which the first two are a little-endian RGB565
            // value: 0x00, 0xF8 gives v = 0xF800 and the colour 248, 0, 0.
            const uint16_t v = uint16_t(colores[size_t(c) * 4] | colores[size_t(c) * 4 + 1] << 8);
            p.rgb[3 * c] = uint8_t((v >> 11) << 3);
            p.rgb[3 * c + 1] = uint8_t(((v >> 5) & 63) << 2);
            p.rgb[3 * c + 2] = uint8_t((v & 31) << 3);
        }
        p.filtro = nullptr;
        // Rows 0 and 1 start with the same settings; SetTransformacion later rewrites row 1 only.
        p.CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
        p.CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 1);
    }
    superficies_.resize(N);
    // Cierra's number stood for the emptied water, so the newly loaded textures and palettes get
    // another.
    serie_ = NuevaSerieAgua();
    return 0;
}

void GEAgua::LiberaPuntoVista(uint32_t i) {
    if (i >= superficies_.size() || !superficies_[i]) return;
    // The list is shared with the picture, so resetting the pointer alone would leave the surfaces
    // alive there.
    for (GESuperficieAgua& s : *superficies_[i]) s.Libera();
    superficies_[i].reset();
}

int GEAgua::LeePuntoVista(uint32_t i, GEImagenFondoRLE* imagen) {
    // Tested before LiberaPuntoVista, so this case leaves viewpoint 0's surfaces as they are.
    if (imagen && imagen->IsPaleta() && i == 0) return 0;
    LiberaPuntoVista(i);
    if (!fichero_ || i >= offsets_.size() || !imagen) return 1;
    LectorStream r(fichero_);
    uint32_t n = 0;
    if (!r.VeA(offsets_[i]) || !r.LeeUint32(n)) return 1;
    // Each surface takes at least its head.
    if (n > r.Restante() / GESuperficieAgua::kCabecera) return 1;
    auto lista = std::make_shared<ListaAgua>(n);
    // Stored before the surfaces are read: if one fails, the list stays here until the next
    // release of this viewpoint or Cierra.
    superficies_[i] = lista;
    if (n > 0 && imagen->SetAgua(lista) != 0) return 1;
    for (GESuperficieAgua& s : *lista) {
        if (s.Lee(this, fichero_) != 0) return 1;
        s.SetPaleta(false, nullptr);
    }
    return 0;
}

void GEAgua::SetFlujo(uint32_t puntoVista, const char* n, const Vec2& flujo) {
    if (puntoVista >= superficies_.size() || !superficies_[puntoVista] || !n) return;
    for (GESuperficieAgua& s : *superficies_[puntoVista]) {
        // The 8 name bytes may have no terminator, so the ninth byte supplies it.
        char propio[9] = {};
        std::memcpy(propio, s.nombre, 8);
        if (IgualTextoSinCaso(propio, n, 8)) {
            s.flujoX = flujo.x;
            s.flujoY = flujo.y;
        }
    }
}

void GEAgua::SetTransformacion(GETransformacionColor* t) {
    if (!t || !paletas) return;
    for (uint32_t k = 0; k < numTexturas_; k++) paletas[k].CalculaFilaTransformada(FormatoRGB565, 1.0f, *t, 1);
}

// Saving and loading run through the same calls, so their order is the format. On a load the
// counts are overwritten by the saved ones and then compared with the water's own.
int GEAgua::SerializaEstado(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, ticks);
    uint32_t numPuntos = uint32_t(superficies_.size());
    s->SerializaUint32(grabar, numPuntos);
    if (s->HayError()) return 1;
    if (!grabar && numPuntos != superficies_.size()) {
        s->MarcaError("water with another viewpoint count");
        return 1;
    }
    for (uint32_t i = 0; i < numPuntos && !s->HayError(); i++) {
        ListaAgua* lista = superficies_[i].get();
        uint32_t n = lista ? uint32_t(lista->size()) : 0;
        s->SerializaUint32(grabar, n);
        if (s->HayError()) return 1;
        if (!grabar && lista && !lista->empty() && n != lista->size()) {
            s->MarcaError("water viewpoint with another surface count");
            return 1;
        }
        // With a saved count of 3, a loaded list of 3 takes the states, a list of 2 has already
        // failed above, and an absent or empty list has 3 states skipped.
        const bool pasaPorAlto = !grabar && (!lista || lista->empty());
        for (uint32_t k = 0; k < n && !s->HayError(); k++) {
            if (!pasaPorAlto) {
                if ((*lista)[k].SerializaEstado(grabar, s)) return 1;
                continue;
            }
            // A viewpoint not read now: its saved surfaces are read into a throwaway one.
            uint32_t v = 0, p = 0;
            s->SerializaUint32(0, v);
            s->SerializaUint32(0, p);
            if (s->HayError()) return 1;
            // A saved state is its two counts followed by 20 bytes per v and 4 per p: v = 10 and p
            // = 6 skip 224 bytes. This must keep step with what GESuperficieAgua::SerializaEstado
            // writes, or all that follows is read from the wrong place. The size is checked before
            // the buffer is allocated.
            const int64_t bytes = int64_t(v) * 20 + int64_t(p) * 4;
            if (bytes > s->GetRestante() || bytes > INT32_MAX) {
                s->MarcaError("water surface longer than the save");
                return 1;
            }
            std::vector<uint8_t> resto(static_cast<size_t>(bytes));
            if (bytes) s->Serializa(0, resto.data(), int32_t(bytes));
        }
    }
    return s->HayError() ? 1 : 0;
}
