// The animated faces of the in-game panels.
#include "Pantalla/Caras/LibreriaSecuencias3d.h"

#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Pantalla/Caras/AspectosRetrato.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads the face sequences and hands out their images one request at a time. GetImagen finds the
// sequence and variant, returns a 2D picture, a cached frame or a fresh render, then moves the
// request on to its next frame. Aspects live in a list parallel to the sequences, which survives
// Libera and is applied to the heads at the first 3D image after a Load. Serializa drops values
// beyond the loaded sequences, so a saved list is read after Load.
constexpr const char* kCarpetaAbi = "DATA\\ANIMS\\ABI\\";
constexpr size_t kTamanoRuta = 260;
// Blend weight per tick left: a fade of 5 ticks renders at 0.8, 0.6, 0.4 and 0.2, then the plain
// animation.
constexpr float kPesoPaso = 0.2f;

} // namespace

LibreriaSecuencias3d::LibreriaSecuencias3d(GestorLibreriasGraficas* g) : graficos(g) {
    aspectos.reserve(8);
    ++cambios;
}

LibreriaSecuencias3d::~LibreriaSecuencias3d() {
    // Libera counts a change only when loaded, so the destructor adds its own.
    LibreriaSecuencias3d::Libera();
    ++cambios;
}

void LibreriaSecuencias3d::Libera() {
    if (!cargada) return;
    ++cambios;
    secuencias.clear();
    cargada = 0;
}

int LibreriaSecuencias3d::Load(bool rellenaAspectos) {
    Libera();
    cargada = 1;
    aspectosAplicados = 0;
    carasTresD = g_Opciones && g_Opciones->caras3D ? 1 : 0;
    // carasTresD is set only when the options exist, which guards this second access.
    mitadFrames = carasTresD && g_Opciones->GetFrameadoAdaptativo() ? 1 : 0;
    DocumentoMsb* doc = g_ParserMsb ? g_ParserMsb->LoadFichero(kFichero, nullptr) : nullptr;
    LeeSecuencias(doc ? doc->GetRaiz() : nullptr, rellenaAspectos);
    // The sequences keep copies of the texts and numbers and no nodes, so the document can go now.
    if (doc) g_ParserMsb->FreeDocumento(doc);
    return 0;
}

void LibreriaSecuencias3d::LeeSecuencias(const NodoMsb* raiz, bool rellenaAspectos) {
    const NodoMsb* lista = raiz ? raiz->FindTag("SECUENCIAS") : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; ++i) {
        const NodoMsb* nodo = lista->GetElemento(i);
        auto s = std::make_unique<Secuencia>();
        char texto[kTamanoRuta];
        if (nodo)
            nodo->GetCadenaTag("ID", texto, sizeof texto, "");
        else
            texto[0] = 0;
        // The id is taken at once because the same buffer is reused for the GRL and ABI names. A
        // null node leaves it empty, which gives id 0.
        s->id = GetIdAspectoRetrato(texto);
        if (nodo) nodo->GetCadenaTag("GRL", texto, sizeof texto, "");
        GEBitmap* grafico = texto[0] && graficos ? graficos->FindGrafico(texto) : nullptr;
        if (nodo) nodo->GetParIntTag("DESPLAZAMIENTO", s->desplazamientoX, s->desplazamientoY, 0, 0);
        if (rellenaAspectos) aspectos.push_back(0);
        if (carasTresD) {
            if (nodo) nodo->GetCadenaTag("ABI", texto, sizeof texto, "");
            char ruta[kTamanoRuta];
            // The 5 covers ".ABI" and the terminator; with the 15-character folder, 260 - 5 - 15
            // leaves 240 for the name.
            const bool valido = IsNombreDatosValido(texto, kTamanoRuta - 5 - std::strlen(kCarpetaAbi));
            std::snprintf(ruta, sizeof ruta, "%s%s.ABI", kCarpetaAbi, valido ? texto : "");
            s->cara = std::make_unique<AspectosRetrato>();
            s->cara->Load(valido ? ruta : nullptr, nullptr);
            const uint32_t m = s->cara->GetNumAnimaciones();
            for (uint32_t k = 0; k < m; ++k) {
                auto v = std::make_unique<Variante>();
                v->id = s->id;
                v->indice = int32_t(k);
                v->cara = s->cara.get();
                v->grafico = grafico;
                v->numFrames = int32_t(s->cara->GetNumFrames(k));
                s->variantes.push_back(std::move(v));
            }
        } else {
            auto v = std::make_unique<Variante>();
            v->id = s->id;
            v->grafico = grafico;
            s->variantes.push_back(std::move(v));
        }
        // Stored even with no variants, so that positions keep matching the aspect list.
        secuencias.push_back(std::move(s));
    }
}

// Matches on the first variant's id, so a sequence without variants is never found; with equal ids
// the first wins. posicion is written only on success.
LibreriaSecuencias3d::Secuencia* LibreriaSecuencias3d::FindSecuencia(int32_t id, int32_t* posicion) const {
    for (size_t i = 0; i < secuencias.size(); ++i) {
        const Secuencia& s = *secuencias[i];
        if (!s.variantes.empty() && s.variantes[0]->id == id) {
            if (posicion) *posicion = int32_t(i);
            return secuencias[i].get();
        }
    }
    return nullptr;
}

int32_t LibreriaSecuencias3d::GetNumVariantes(int32_t id) const {
    const Secuencia* s = FindSecuencia(id);
    return s ? int32_t(s->variantes.size()) : 0;
}

AspectosRetrato* LibreriaSecuencias3d::GetCara(int32_t id) const {
    const Secuencia* s = FindSecuencia(id);
    return s ? s->cara.get() : nullptr;
}

int32_t LibreriaSecuencias3d::GetNumCacheados(int32_t id, int32_t variante, bool otro) const {
    const Secuencia* s = FindSecuencia(id);
    if (!s || variante < 0 || size_t(variante) >= s->variantes.size()) return 0;
    const Variante& v = *s->variantes[size_t(variante)];
    return int32_t(otro ? v.cacheOtro.size() : v.cache.size());
}

int32_t LibreriaSecuencias3d::Get(int32_t id, int32_t variante) const {
    const Secuencia* s = FindSecuencia(id);
    if (!s || variante < 0 || size_t(variante) >= s->variantes.size()) return -1;
    return s->variantes[size_t(variante)]->numFrames;
}

int32_t LibreriaSecuencias3d::Find(int32_t id, const char* nombre) const {
    const Secuencia* s = FindSecuencia(id);
    if (!s) return -1;
    // A 2D face has a single variant, so any name gives 0.
    return s->cara ? s->cara->FindAnimacion(nombre) : 0;
}

int32_t LibreriaSecuencias3d::GetDesplazamientoX(int32_t id) const {
    const Secuencia* s = carasTresD ? FindSecuencia(id) : nullptr;
    return s ? s->desplazamientoX : 0;
}

int32_t LibreriaSecuencias3d::GetDesplazamientoY(int32_t id) const {
    const Secuencia* s = carasTresD ? FindSecuencia(id) : nullptr;
    return s ? s->desplazamientoY : 0;
}

void LibreriaSecuencias3d::VaciaCaches(int32_t id) {
    for (auto& s : secuencias)
        for (auto& v : s->variantes)
            if (v->id == id) {
                // Clearing frees pictures that callers may still hold; the counter tells them to
                // drop those pointers.
                if (!v->cache.empty() || !v->cacheOtro.empty()) ++cambios;
                v->cache.clear();
                v->cacheOtro.clear();
            }
}

int LibreriaSecuencias3d::SetNivelVida(int32_t id, int32_t aspecto) {
    if (!cargada) return 1;
    int32_t posicion = 0;
    Secuencia* s = FindSecuencia(id, &posicion);
    if (!s) return 1;
    // Cached frames show the old aspect, so a change discards them.
    if (aspecto != s->aspecto) {
        s->aspecto = aspecto;
        VaciaCaches(id);
    }
    // Done even when the level is unchanged: a new sequence already starts at 0, yet its head has
    // not been given that aspect.
    if (s->cara) s->cara->SetAspecto(aspecto);
    // A saved list shorter than the sequences stores nothing past its end.
    if (size_t(posicion) < aspectos.size()) aspectos[size_t(posicion)] = aspecto;
    return 1;
}

LibreriaSecuencias3d::Variante* LibreriaSecuencias3d::FindVariante(const Secuencia& s,
                                                                   const PeticionSecuencia3d& peticion) const {
    const uint32_t iv = carasTresD ? peticion.variante : 0;
    return iv < s.variantes.size() ? s.variantes[iv].get() : nullptr;
}

bool LibreriaSecuencias3d::IsTransicion(const Secuencia& s, const Variante& v, const PeticionSecuencia3d& peticion,
                                        const PeticionSecuencia3d& anterior, float valor) const {
    // The bound on the previous variant matters because PasaTransicion indexes with it unchecked.
    return carasTresD && v.cara && valor == 1.0f && peticion.pasosTransicion > 0 && anterior.id != -1 &&
           anterior.id == v.id && anterior.variante != peticion.variante && anterior.variante < s.variantes.size();
}

// Uses up one tick. With 1 left it reaches 0 and returns false, leaving the previous request's
// frame alone; otherwise that frame moves on and wraps to 0.
bool LibreriaSecuencias3d::PasaTransicion(const Secuencia& s, PeticionSecuencia3d& peticion,
                                          PeticionSecuencia3d& anterior) {
    peticion.pasosTransicion -= 1;
    if (peticion.pasosTransicion == 0) return false;
    anterior.frame += 1;
    const uint32_t n = uint32_t(s.variantes[anterior.variante]->numFrames);
    if (anterior.frame + 1 >= n) anterior.frame = 0;
    return true;
}

void LibreriaSecuencias3d::PasaFrame(PeticionSecuencia3d& peticion, const Variante& v) const {
    const uint32_t n = uint32_t(v.numFrames);
    if (peticion.frame + 1 >= n) {
        peticion.frame = peticion.frame + 1 - n;
        // In half-frame mode the loop must land on an even frame: with 6 frames, 6 wraps to 1 and
        // becomes 2.
        if (mitadFrames && (peticion.frame & 1u)) peticion.frame += 1;
    } else {
        peticion.frame += 1;
    }
}

// Has to follow the same steps as GetImagen, in the same order, or requests moved without a
// picture would drift from those that are drawn.
void LibreriaSecuencias3d::AvanzaPeticion(PeticionSecuencia3d& peticion, PeticionSecuencia3d& anterior,
                                          float valor) const {
    if (!cargada) return;
    if (mitadFrames && (peticion.frame & 1u)) {
        peticion.frame += 1;
        return;
    }
    const Secuencia* s = FindSecuencia(peticion.id);
    const Variante* v = s ? FindVariante(*s, peticion) : nullptr;
    if (!v) return;
    if (IsTransicion(*s, *v, peticion, anterior, valor)) PasaTransicion(*s, peticion, anterior);
    PasaFrame(peticion, *v);
}

GEBitmap* LibreriaSecuencias3d::GetImagen(PeticionSecuencia3d& peticion, PeticionSecuencia3d& anterior, float valor) {
    if (!cargada) return nullptr;
    if (mitadFrames && (peticion.frame & 1u)) {
        peticion.frame += 1;
        return nullptr;
    }
    Secuencia* s = FindSecuencia(peticion.id);
    if (!s) return nullptr;
    Variante* encontrada = FindVariante(*s, peticion);
    if (!encontrada) return nullptr;
    Variante& v = *encontrada;
    GEBitmap* r = nullptr;
    if (!carasTresD || !v.cara) {
        r = v.grafico;
    } else {
        // Left until now because Serializa may replace the list after Load.
        if (!aspectosAplicados) {
            aspectosAplicados = 1;
            for (size_t i = 0; i < aspectos.size() && i < secuencias.size(); ++i)
                if (!secuencias[i]->variantes.empty()) SetNivelVida(secuencias[i]->variantes[0]->id, aspectos[i]);
        }
        AspectosRetrato& cara = *v.cara;
        // Cache slots are consecutive, so in half-frame mode frame 6 uses slot 3.
        const uint32_t x = mitadFrames ? peticion.frame / 2 : peticion.frame;
        if (IsTransicion(*s, v, peticion, anterior, valor)) {
            // Blended pictures depend on two frames and a weight, so they bypass the cache and
            // stay owned by the head until its next render.
            if (!PasaTransicion(*s, peticion, anterior)) {
                cara.reproductor.SetAnimacion(int32_t(peticion.variante), float(peticion.frame), true);
            } else {
                cara.reproductor.SetMezclaFrames(int32_t(anterior.variante), int32_t(peticion.variante),
                                                 float(peticion.pasosTransicion) * kPesoPaso, float(anterior.frame),
                                                 float(peticion.frame), true);
            }
            // Rendering replaces the head's current picture, which an earlier call may have handed
            // out.
            if (cara.TomaImagen(true)) ++cambios;
            cara.Dibuja(valor);
            r = cara.TomaImagen(true);
        } else {
            // Full-value renders and all others have separate caches; the second is not keyed by
            // the value.
            auto& cache = valor == 1.0f ? v.cache : v.cacheOtro;
            if (cache.size() > x) {
                r = cache[x].get();
            } else {
                cara.reproductor.SetAnimacion(int32_t(peticion.variante), float(peticion.frame), true);
                if (cara.TomaImagen(true)) ++cambios;
                cara.Dibuja(valor);
                // The cache grows only at its end, keeping index equal to slot. With 2 frames
                // cached, a request for slot 5 is shown but not stored.
                if (x == cache.size()) {
                    std::unique_ptr<GEBitmap> im(cara.TomaImagen(false));
                    // The pointer is taken before the move; the cache then owns the picture.
                    r = im.get();
                    if (im) cache.push_back(std::move(im));
                } else {
                    r = cara.TomaImagen(true);
                }
            }
        }
    }
    // Moved on last, so the image returned belongs to the frame the request had on entry.
    PasaFrame(peticion, v);
    return r;
}

int LibreriaSecuencias3d::Serializa(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(aspectos.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    // Each value takes 4 bytes: with 40 left, a count above 10 is refused before anything is read
    // or cleared.
    if (!grabar && (n < 0 || n > s->GetRestante() / 4)) {
        s->MarcaError("3D sequence count out of range");
        return 1;
    }
    // A load replaces the list: a mission loaded again has already filled it with zeros.
    if (!grabar) aspectos.clear();
    for (int32_t i = 0; i < n && !s->HayError(); ++i) {
        int32_t a = grabar ? aspectos[size_t(i)] : 0;
        s->SerializaInt32(grabar, a);
        // Values past the sequences this library holds are read and dropped.
        if (!grabar && aspectos.size() < secuencias.size()) aspectos.push_back(a);
    }
    return s->HayError() ? 1 : 0;
}
