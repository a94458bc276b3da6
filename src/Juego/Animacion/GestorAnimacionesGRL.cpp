// The mission's GRL animations.
#include "Juego/Animacion/GestorAnimacionesGRL.h"

#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/AvisoFichero.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Finds the mission's animations by name, loading each from its file the first time it is
// requested. GetAnimacion searches the loaded ones and falls back on CargaAnimacion, which parses
// the document, lets LeeAnimacion fill a new object and keeps it only if that succeeds. The
// drawings come from the library cache, which several animations may share. Returned pointers
// belong to this manager and die when Vacia runs, be it through Init, Libera or the destructor.
constexpr const char* kCarpeta = "DATA\\ANIMS\\";
constexpr size_t kTamanoRuta = 260;

// The world's night or sepia transformation when it draws the mission with one.
const GETransformacionColor* GetTransformacionMundo() {
    return g_Mundo && g_Mundo->gestorEscenarios ? g_Mundo->gestorEscenarios->GetTransformacionModo() : nullptr;
}

} // namespace

GestorAnimacionesGRL::GestorAnimacionesGRL(GestorLibreriasGRL& l) : librerias(l) {}
GestorAnimacionesGRL::~GestorAnimacionesGRL() { Vacia(); }

int GestorAnimacionesGRL::Init() {
    // Starting again drops the loaded animations, so pointers handed out before are no longer
    // valid.
    if (iniciado) Vacia();
    iniciado = 1;
    return 0;
}

void GestorAnimacionesGRL::Libera() {
    if (!iniciado) return;
    Vacia();
    iniciado = 0;
}

void GestorAnimacionesGRL::Vacia() {
    // The libraries stay in the GRL cache.
    for (auto& a : animaciones) a->Libera();
    animaciones.clear();
}

AnimacionGRL* GestorAnimacionesGRL::GetAnimacion(const char* nombre) {
    if (!nombre) return nullptr;
    // A linear search ignoring case. The elements are separately allocated, so returned pointers
    // survive growth of the list.
    for (size_t i = 0; i < animaciones.size(); ++i)
        if (IgualTextoSinCaso(animaciones[i]->nombre.c_str(), nombre)) return animaciones[i].get();
    // Failures are not remembered: another request for the same name tries the file again.
    return CargaAnimacion(nombre);
}

AnimacionGRL* GestorAnimacionesGRL::CargaAnimacion(const char* nombre) {
    // The limit leaves room for the folder's 11 characters and the terminator: 260 - 1 - 11 = 248.
    if (!g_ParserMsb || !IsNombreDatosValido(nombre, kTamanoRuta - 1 - std::strlen(kCarpeta))) return nullptr;
    char ruta[kTamanoRuta];
    std::snprintf(ruta, sizeof ruta, "%s%s", kCarpeta, nombre);
    // A file that is there but cannot be used is named (a missing one is not).
    auto Avisa = [&ruta](std::string motivo) { AvisaFichero(ruta, (motivo + "; the animation is left out").c_str()); };
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta, nullptr);
    if (!doc) {
        const ErrorMsb& e = g_ParserMsb->GetUltimoError();
        // Tested before the parser's error so that an empty file gets the plainer message.
        if (g_GestorFicheros && g_GestorFicheros->GetTamano(ruta) == 0) {
            Avisa("empty file");
        } else if (e.error) {
            // Line ends are trimmed so the offset stays on the same line: "bad tag\n" at 12
            // becomes "bad tag at offset 12".
            std::string motivo = e.mensaje;
            while (!motivo.empty() && (motivo.back() == '\n' || motivo.back() == '\r')) motivo.pop_back();
            Avisa(motivo + " at offset " + std::to_string(e.posicion));
        }
        return nullptr;
    }
    auto a = std::unique_ptr<AnimacionGRL>(new (std::nothrow) AnimacionGRL);
    AnimacionGRL* r = nullptr;
    const char* motivo = nullptr;
    if (a && LeeAnimacion(doc->GetRaiz(), *a, GetTransformacionMundo(), &motivo) == 0) {
        // The name as requested is what later searches compare with.
        a->nombre = nombre;
        animaciones.push_back(std::move(a));
        r = animaciones.back().get();
    } else if (motivo) {
        Avisa(motivo);
    }
    // Reached on success and failure alike, after the last use of the document's records.
    g_ParserMsb->FreeDocumento(doc);
    return r;
}

// Returns 0 or 1. The fields of a are filled only once everything has been read, so a failure
// leaves it as Libera left it. Running out of memory gives 1 with no reason, and the caller then
// prints nothing.
int GestorAnimacionesGRL::LeeAnimacion(const NodoMsb* raiz, AnimacionGRL& a, const GETransformacionColor* t,
                                       const char** motivo) {
    auto Falla = [motivo](const char* m) {
        if (motivo) *motivo = m;
        return 1;
    };
    a.Libera();
    if (!raiz) return Falla("no root record");
    const NodoMsb* nodoLib = raiz->FindTag("LIBRERIA");
    const NodoMsb* lista = raiz->FindTag("SECUENCIAS");
    if (!nodoLib) return Falla("no LIBRERIA");
    // Also keeps a zero or negative count from reaching the array allocation.
    if (!lista || lista->GetNumElementos() <= 0) return Falla("no SECUENCIAS");
    char nombreLib[GestorLibreriasGRL::kTamanoRuta];
    nodoLib->CopyCadena(nombreLib, sizeof nombreLib);
    GELibreriaGrafica* lib = librerias.GetLibreria(nombreLib);
    if (!lib) return Falla("its LIBRERIA cannot be loaded");
    const int32_t n = lista->GetNumElementos();
    std::unique_ptr<SecuenciaGRL[]> secuencias(new (std::nothrow) SecuenciaGRL[size_t(n)]);
    if (!secuencias) return 1;
    // One unreadable sequence rejects the whole animation; the local array is then freed on
    // return.
    for (int32_t i = 0; i < n; ++i)
        if (secuencias[size_t(i)].Load(lista->GetElemento(i), lib, t) != 0)
            return Falla("a sequence of SECUENCIAS cannot be read");
    a.cargada = 1;
    a.velAvance = raiz->GetFloatTag("VELAVANCE", 1.0f);
    // The tag is a negative, so its value is inverted: a file without it gets 1.
    a.curvaAmbiente = raiz->GetBoolTag("NO_SOPORTA_CURVA_AMBIENTE", false) ? 0 : 1;
    a.libreria = lib;
    a.nombreLibreria = nombreLib;
    a.secuencias = std::move(secuencias);
    a.numSecuencias = n;
    a.alturaPegotes = raiz->GetFloatTag("ALTURA_PEGOTES", 0.0f);
    uint32_t modo = AnimacionGRL::DIBUJO_NORMAL;
    // The three blend tags exclude one another and the last one tested wins: BLEND50 with ADITIVO
    // gives additive, and SUSTRACTIVO overrides both.
    if (raiz->GetBoolTag("BLEND50", false)) modo = AnimacionGRL::DIBUJO_BLEND50;
    if (raiz->GetBoolTag("ADITIVO", false)) modo = AnimacionGRL::DIBUJO_ADITIVO;
    if (raiz->GetBoolTag("SUSTRACTIVO", false)) modo = AnimacionGRL::DIBUJO_SUSTRACTIVO;
    // Combined with the chosen mode instead of replacing it.
    if (raiz->GetBoolTag("BITMAPS_FONDO", false)) modo |= AnimacionGRL::DIBUJO_BITMAPS_FONDO;
    a.modoDibujo = modo;
    return 0;
}
