// The entity's senses switches, its manual page shown once per type, its special picture, icon
// name and information text.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Sonido/GestorEventosInput.h"
#include "utils/Memoria.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Either bit on its own is enough for GetVistaActiva to answer null.
constexpr uint32_t FL_ESTADO_SIN_VISTA = 0x1 | 0x1000;
// The bits combine to 0x390001, and any single one of them stops the unforced manual page:
// flagsSeleccion 0x2 passes, 0x10002 does not.
constexpr uint32_t FL_SELECCION_SIN_MANUAL = 0x1 | 0x10000 | 0x80000 | 0x100000 | 0x200000;
constexpr size_t kMaxRutaImagen = 200;

} // namespace

// The player unit names the page by the need an object answers.
const char* (*Bicho::nombrePaginaManual)(const Bicho* b) = &ComporUsuario::GetNombreNecesidad;

void Bicho::SetVistaActiva(bool activa) {
    if (vista) vista->SetActiva(activa);
}
void Bicho::SetOidoActivo(bool activo) {
    if (oido) oido->SetActivo(activo);
}
void Bicho::SetOlfatoActivo(bool activo) {
    if (olfato) olfato->SetActivo(activo);
}

// Callers get the sight object only if it exists, is switched on and has tipo 1, so they must be
// ready for null even when the entity has a sight.
Vista* Bicho::GetVistaActiva() const {
    return vista && vista->IsActiva() && vista->tipo == 1 && !(flagsEstado & FL_ESTADO_SIN_VISTA) ? vista : nullptr;
}

// Forcing skips the seen-before and selection tests but not the demo mode test. The result tells
// that the type went through, not that a page was asked for: with no page name or no services it
// is still true.
bool Bicho::MuestraManualTipo(bool forzar) {
    if (g_GestorEventosInput && g_GestorEventosInput->GetModoDemo() != GestorEventosInput::MODO_NORMAL) return false;
    const int32_t t = int32_t(tipo);
    if (!forzar) {
        if (g_Mundo && g_Mundo->IsTipoVisto(t)) return false;
        // A selection word of zero is refused too, so at least one bit outside the mask has to be
        // set.
        if (!flagsSeleccion || (flagsSeleccion & FL_SELECCION_SIN_MANUAL)) return false;
    }
    // Marked before the page is looked up, so a type without a page also counts as seen and later
    // unforced calls stop early.
    if (g_Mundo) g_Mundo->MarcaTipoVisto(t);
    const char* pagina = nombrePaginaManual ? nombrePaginaManual(this) : nullptr;
    ServiciosPartida* servicios = GetServiciosPartida();
    if (pagina && servicios) servicios->PideManual(pagina);
    return true;
}

void Bicho::ShowImagenEspecial() {
    ServiciosPartida* servicios = GetServiciosPartida();
    if (!imagenEspecial || !servicios) return;
    static const char kPrefijo[] = "DATA\\OBJETOSESPECIALES\\";
    char ruta[kMaxRutaImagen + 1] = {};
    // The prefix takes 23 of the 200 characters, which leaves 177 for the picture name; snprintf
    // cuts a longer one and still terminates it.
    std::snprintf(ruta, sizeof ruta, "%s%s", kPrefijo, imagenEspecial);
    servicios->PideImagenEspecial(ruta);
}

void Bicho::GetNombreIcono(char* nombre, size_t tamano) const {
    if (!nombre || !tamano) return;
    // Emptied first so that the caller reads an empty string when no icon name is found below.
    nombre[0] = 0;
    if (iconoPorCompor) {
        // The behaviour writes into a buffer of its own size, copied cut.
        char propio[256] = {};
        // The zeroed buffer gives an empty name when there is no behaviour. This branch returns
        // either way and never falls back to the dimCuad icon.
        if (compor) compor->GetNombreIcono(propio);
        std::snprintf(nombre, tamano, "%s", propio);
        return;
    }
    const char* n = dimCuad ? NombreIconoCuad(uint32_t(dimCuad->icono)) : nullptr;
    if (n) std::snprintf(nombre, tamano, "%s", n);
}

bool Bicho::WriteInfoCompor(char* texto, int32_t tamano) const { return compor && compor->GetTextoInfo(texto, tamano); }

// The new approach is built and named completely before the old one is destroyed, so each failing
// path returns 1 with the current approach still in place.
int Bicho::SetPuntoManejo(const char* nombre) {
    if (!GetTipoAproximacionNombre(nombre)) return 1;
    auto* a = CreaObjeto<TipoAproximacion>();
    if (!a || a->SetTipoPorNombre(nombre)) return DestruyeObjeto(a), 1;
    DestruyeObjeto(aproximacion);
    aproximacion = a;
    return 0;
}

void Bicho::SetMotorFlag(int32_t valor) {
    if (motor) motor->SetFlag279(valor);
}

bool Bicho::IsViendo(const Bicho* b) const { return vista && vista->IsPercibido(b); }

bool Bicho::IsViendo2(const PuntoManejo* p) const { return vista && vista->IsPercibidoObjeto(p); }
