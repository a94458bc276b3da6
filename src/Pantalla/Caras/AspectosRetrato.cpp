// The 3D head of a face sequence and its aspects.
#include "Pantalla/Caras/AspectosRetrato.h"

#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GestorMateriales.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <string>

namespace {

// Loads a 3D head, gives it aspects by translating its materials, and renders it to a bitmap. Load
// reads the model before the aspects file, because the names in that file are resolved against the
// loaded mesh. SetAspecto then points the animation player at one section of traducciones; Avanza
// steps the animation and ends in Dibuja, whose picture GetImagen lends or hands over. The player
// holds a plain pointer into traducciones, so that vector must not be resized while an aspect is
// in use. Two free functions translate between portrait names and the table below.
const struct {
    int32_t id;
    const char* nombre;
} kTablaIds[] = {{0, ""},
                 {1, "CARACOMANDO"},
                 {4, "CARAARTIFICIERO"},
                 {2, "CARAFRANCOTIRADOR"},
                 {3, "CARACONDUCTOR"},
                 {6, "CARALANCHERO"},
                 {5, "CARAESPIA"},
                 {7, "CARARAVEVUR"},
                 {8, "CARARATERO"},
                 {9, "CARATARVOK"},
                 {10, "CARARARUVU"},
                 {11, "CARACALAVERA"}};
constexpr int32_t kSinId = 12;
constexpr size_t kLargoNombre = 33;

// Missing options count as off here, unlike in AnimacionCara::IsOpcionCaras3d.
bool Caras3d() { return g_Opciones && g_Opciones->caras3D; }

} // namespace

// The match is case-sensitive. Null is compared as empty text and so gives 0, the first row's id;
// an unknown name gives 12.
int32_t GetIdAspectoRetrato(const char* texto) {
    for (const auto& f : kTablaIds)
        if (std::strcmp(f.nombre, texto ? texto : "") == 0) return f.id;
    return kSinId;
}

// Takes a table row, not an id, and the two differ: row 2 is CARAARTIFICIERO with id 4, while id 2
// sits in row 3. A row outside the table gives null.
const char* GetNombreAspectoRetrato(int32_t fila) {
    return fila >= 0 && fila < int32_t(std::size(kTablaIds)) ? kTablaIds[fila].nombre : nullptr;
}

// The position of a name is the aspect number that SetAspecto and bases use, so reordering the
// names changes what callers get.
const char* const AspectosRetrato::kNombresAspecto[kNumAspectos] = {"Normal", "Ahogado", "Congelado", "Herido",
                                                                    "Muy_Herido"};

AspectosRetrato::AspectosRetrato() = default;
AspectosRetrato::~AspectosRetrato() { Libera(); }

// Keeps only what follows the last separator of either kind and swaps the last three characters:
// "CARAS\PEPE.ABC" becomes "DATA\ANIMS\PEPE.FAC". The dot is not looked for, and a name shorter
// than three characters stays as it is.
std::string AspectosRetrato::GetRutaAspectos(const char* fichero) {
    std::string nombre = fichero ? fichero : "";
    const size_t barra = nombre.find_last_of("\\/");
    if (barra != std::string::npos) nombre.erase(0, barra + 1);
    // The last three characters are the extension's.
    if (nombre.size() >= 3) nombre.replace(nombre.size() - 3, 3, "FAC");
    return "DATA\\ANIMS\\" + nombre;
}

// Gives 0 and sets valido even when no head was loaded, as with an empty name, the 3D option off
// or a model that fails; the other methods have to cope with an empty model. A missing aspects
// file leaves the head usable, just without translations.
int AspectosRetrato::Load(const char* fichero, const char* carpeta) {
    Libera();
    if (fichero && fichero[0] && Caras3d()) {
        const std::string ruta = std::string(carpeta ? carpeta : "") + fichero;
        if (modelo.Carga(ruta.c_str(), 0) == 0) {
            reproductor.Init(&modelo);
            DocumentoMsb* doc =
                g_ParserMsb ? g_ParserMsb->LoadFichero(GetRutaAspectos(fichero).c_str(), nullptr) : nullptr;
            if (doc) {
                LeeAspectos(doc->GetRaiz());
                // Can be freed at once: LeeAspectos keeps only material indices, no pointers into
                // the document.
                g_ParserMsb->FreeDocumento(doc);
            }
        }
    }
    valido = 1;
    return 0;
}

void AspectosRetrato::Libera() {
    imagen.reset();
    // Released before the model it was initialised with, and before the translations it may point
    // into.
    reproductor.Libera();
    modelo.Libera();
    traducciones.clear();
    for (int32_t& b : bases) b = -1;
    numMateriales = 0;
    aspecto = -1;
    valido = 0;
}

int32_t AspectosRetrato::FindMaterial(const char* nombre) const {
    const GEObjetoMalla* malla = modelo.GetMalla();
    GestorMateriales* gm = malla ? malla->GetMateriales() : nullptr;
    if (!gm || !nombre || !nombre[0]) return -1;
    // The head's own materials come first, ignoring case, so that a name also carried by another
    // loaded material resolves to the one this mesh uses. Only then is the whole shared table
    // searched.
    for (int32_t i : malla->mapaMateriales)
        if (const GEInfoMaterial* m = gm->GetMaterial(i); m && IgualTextoSinCaso(m->nombre, nombre, sizeof m->nombre))
            return i;
    return gm->FindMaterial(nombre);
}

void AspectosRetrato::LeeAspectos(const NodoMsb* raiz) {
    traducciones.clear();
    for (int32_t& b : bases) b = -1;
    const GEObjetoMalla* malla = modelo.GetMalla();
    const GestorMateriales* gm = malla ? malla->GetMateriales() : nullptr;
    const NodoMsb* lista = raiz ? raiz->FindTag("ASPECTOS") : nullptr;
    if (!lista || !gm) return;
    // The head's polygons name materials by their index in the shared table: a section covers
    // every material loaded so far.
    numMateriales = gm->GetNumMateriales();
    // Sized once for every aspect so that section addresses stay put. With 40 materials, the first
    // recognised entry takes slots 0 to 39 and the second 40 to 79, whichever aspects they name.
    traducciones.assign(size_t(kNumAspectos) * size_t(numMateriales), 0);
    int32_t base = 0;
    // Limited to the number of sections allocated, so that base cannot run past the end of the
    // table.
    const int32_t n = lista->GetNumElementos() < kNumAspectos ? lista->GetNumElementos() : kNumAspectos;
    for (int32_t e = 0; e < n; ++e) {
        const NodoMsb* entrada = lista->GetElemento(e);
        if (!entrada) continue;
        char nombre[kLargoNombre];
        entrada->GetCadenaTag("NOMBRE", nombre, sizeof nombre, "");
        int32_t j = -1;
        for (int32_t k = 0; k < kNumAspectos; ++k)
            if (std::strcmp(nombre, kNombresAspecto[k]) == 0) j = k;
        // An unknown name is skipped before base moves, so it uses up no section.
        if (j < 0) continue;
        int32_t* seccion = traducciones.data() + base;
        // Starts as the identity: material 7 translates to 7 unless a pair below says otherwise.
        for (int32_t i = 0; i < numMateriales; ++i) seccion[i] = i;
        if (const NodoMsb* pares = entrada->FindTag("TRADUCCIONES")) {
            for (int32_t p = 0; p < pares->GetNumElementos(); ++p) {
                const NodoMsb* par = pares->GetElemento(p);
                const NodoMsb* a = par && par->GetNumElementos() >= 2 ? par->GetElemento(0) : nullptr;
                const NodoMsb* b = a ? par->GetElemento(1) : nullptr;
                if (!a || !b || !a->GetCadena() || !b->GetCadena()) continue;
                const int32_t de = FindMaterial(a->GetCadena()), a2 = FindMaterial(b->GetCadena());
                // A material from outside the section (unknown when the head loaded) keeps its own.
                if (de >= 0 && de < numMateriales && a2 >= 0) seccion[de] = a2;
            }
        }
        // Set only for aspects found in the file; the rest keep -1, which SetAspecto reads as
        // undefined. If a name appears twice, the later entry wins.
        bases[j] = base;
        base += numMateriales;
    }
}

// The search runs to the end, so the last animation with that name wins. A null name gives -1.
int32_t AspectosRetrato::FindAnimacion(const char* nombre) const {
    int32_t r = -1;
    const GETablaAnimaciones* t = modelo.GetAnimaciones();
    for (uint32_t i = 0; nombre && i < t->GetNumero(); ++i)
        if (IgualTextoSinCaso(t->GetEntrada(i)->nombre, nombre)) r = int32_t(i);
    return r;
}

uint32_t AspectosRetrato::GetNumFrames(uint32_t i) const {
    const EntradaAnimacion* e = modelo.GetAnimaciones()->GetEntrada(i);
    return e ? e->numFrames : 0;
}

uint32_t AspectosRetrato::GetNumFrames(const char* nombre) const {
    const int32_t i = FindAnimacion(nombre);
    return i >= 0 ? GetNumFrames(uint32_t(i)) : 0;
}

bool AspectosRetrato::SetAspecto(int32_t i) {
    if (i < 0 || i >= kNumAspectos) return false;
    // Stored before the checks below, so aspecto holds the last valid number asked for even when
    // the result is false and the head's materials did not change.
    aspecto = i;
    // An aspect that no entry defined keeps the translation the head has.
    if (!Caras3d() || traducciones.empty() || bases[i] < 0) return false;
    reproductor.params.remapMateriales = traducciones.data() + bases[i];
    return true;
}

bool AspectosRetrato::SetAspectoPorNombre(const char* nombre) {
    for (int32_t k = 0; nombre && k < kNumAspectos; ++k)
        if (std::strcmp(nombre, kNombresAspecto[k]) == 0) return SetAspecto(k);
    return false;
}

// The time argument is ignored: each call is one frame, so the speed depends on how often the
// owner calls.
void AspectosRetrato::Avanza(float) {
    if (!modelo.IsCargado() || !reproductor.enlazado) return;
    GECanalAnimacion3d& c = reproductor.canal1;
    // A 30-frame animation has its last frame at 29; with no entry or no frames it is 0. The
    // comparison below is exact, and on that frame the player gets a step of 0 instead of one more
    // frame.
    const float ultimo = c.entrada && c.entrada->numFrames > 0 ? float(c.entrada->numFrames - 1) : 0.0f;
    if (c.frame == ultimo)
        reproductor.Avanza(0.0f);
    else
        reproductor.AvanzaDelta(1.0f);
    // The blend moves after the frame and before the render, so that the new picture shows both.
    if (reproductor.modo & GEAnimacion3d::MODO_TRANSICION) reproductor.PasoMezcla();
    Dibuja(1.0f);
}

void AspectosRetrato::Dibuja(float valor) {
    // Replaces the held picture, so a pointer lent earlier by GetImagen(true) must not be used
    // after this.
    imagen = render.Renderiza(reproductor, kDistanciaCabeza);
    ultimoValor = valor;
    ++numDibujos;
}

// With conservar the picture stays owned here and is only lent. Without it the caller takes
// ownership and must free it, and further calls give null until the next Dibuja.
GEBitmap* AspectosRetrato::GetImagen(bool conservar) { return conservar ? imagen.get() : imagen.release(); }
