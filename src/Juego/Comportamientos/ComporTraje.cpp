// Costume items.
#include "Juego/Comportamientos/ComporTraje.h"

#include "Juego/Animacion/TablaAspectos.h"
#include "Juego/Animacion/TablaUniformes.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kFlagExtraTraje = 0x40000;

struct NombreValor {
    const char* nombre;
    int32_t valor;
};

// Returns the first match in table order. A null name is treated like an unknown one and yields
// the default.
int32_t BuscaNombre(const char* nombre, const NombreValor* tabla, size_t n, int32_t porDefecto) {
    if (nombre)
        for (size_t i = 0; i < n; i++)
            if (IgualTextoSinCaso(nombre, tabla[i].nombre)) return tabla[i].valor;
    return porDefecto;
}

} // namespace

void DatosTraje::Reset() {
    // Assigns a fresh base part, which also replaces the object pointer and the worn flag.
    // Assigning a new DatosTraje here would recurse, because its constructor calls Reset.
    static_cast<DatosEspecificos&>(*this) = DatosEspecificos();
    Tipo() = TRAJE_NINGUNO;
    Zona() = Desgaste() = RetalesPorUnidad() = -1;
    // A reset record counts one used entry although that entry is 38, so AddUniforme on it fills
    // entry 1 and leaves entry 0 alone.
    Unidades() = 1;
    for (int32_t i = 0; i < kMaxUniformes; i++) Uniformes()[i] = kUniformeNinguno;
    nombreZona[0] = '\0';
}

// Clamps instead of trusting the word: -3 gives 0 and 14 gives 10, so loops over the used entries
// stay inside the array.
int32_t DatosTraje::NumUsados() const {
    const int32_t n = palabras[6];
    return n < 0 ? 0 : n > kMaxUniformes ? kMaxUniformes : n;
}

// With three units A, B, C the result is B, C, A. Entries past the used ones don't move, and fewer
// than two units leave nothing to rotate.
void DatosTraje::RotaUniformes() {
    const int32_t n = NumUsados();
    if (n < 2) return;
    int32_t* u = Uniformes();
    const int32_t primero = u[0];
    // Source and destination overlap, which memmove allows and memcpy does not.
    std::memmove(u, u + 1, sizeof(int32_t) * size_t(n - 1));
    u[n - 1] = primero;
}

bool DatosTraje::AddUniforme(int32_t tipoUniforme) {
    const int32_t n = NumUsados();
    if (n >= kMaxUniformes) return false;
    Uniformes()[n] = tipoUniforme;
    Unidades() = n + 1;
    return true;
}

// Stops at the first refusal: with 7 entries used here and 5 in the other record, only its first
// three are taken. The wear of both records is left to the caller.
void DatosTraje::JuntaUniformes(const DatosTraje& otro) {
    for (int32_t i = 0; i < otro.NumUsados(); i++)
        if (!AddUniforme(otro.Uniformes()[i])) break;
}

// A, A, B becomes B, A, A after two turns and returns true. With A, A, A the three turns restore
// the starting order and the look is not rebuilt.
bool DatosTraje::SiguienteUniforme() {
    const int32_t primero = GetUniforme();
    for (int32_t i = 0; i < NumUsados(); i++) {
        RotaUniformes();
        if (GetUniforme() != primero) {
            ActualizaAspecto();
            return true;
        }
    }
    return false;
}

// Rotating first puts the shown uniform in the last used slot, so that is the one taken: A, B, C
// returns A and leaves B, C. The look is then refreshed for B, while the wear is not adjusted
// here.
int32_t DatosTraje::SacaUniforme() {
    const int32_t n = NumUsados();
    if (n < 2) return kUniformeNinguno;
    RotaUniformes();
    const int32_t sacado = Uniformes()[n - 1];
    Uniformes()[n - 1] = kUniformeNinguno;
    Unidades() = n - 1;
    ActualizaAspecto();
    return sacado;
}

void DatosTraje::ActualizaAspecto() {
    // A template of the first type gives its flags, look and icon; the world disposes of it.
    Bicho* plantilla = CreaTraje(GetUniforme());
    if (!plantilla) return;
    if (auto* d = dynamic_cast<DatosTraje*>(plantilla->datosTipo)) {
        EsDeNieve() = d->EsDeNieve();
        EsJapones() = d->EsJapones();
        Aspecto() = d->Aspecto();
    }
    // A record without an object still gets its flags and look; only the icon needs the object and
    // both quads.
    Bicho* propio = GetObjetoTraje();
    if (propio && propio->GetDimCuad() && plantilla->GetDimCuad()) propio->SetIconoCuad(plantilla->GetDimCuad()->icono);
    if (g_Mundo) g_Mundo->AddBichoABorrar(plantilla);
}

bool DatosTraje::Gasta() {
    // A wear of -1 or 0 stops here, so the counter can't run below zero and an endless costume
    // stays endless.
    if ((Tipo() != TRAJE_NIEVE && Tipo() != TRAJE_UNIFORME) || Desgaste() <= 0 || RetalesPorUnidad() <= 0) return false;
    if (--Desgaste() == 0) return true;
    // With 100 per unit and 3 units, wear 200 still keeps all three, while 199 is below 100 * 2
    // and leaves two. The product is taken in 64 bits so that it can't overflow. The dropped entry
    // keeps its value but is no longer used.
    if (int64_t(Desgaste()) < int64_t(RetalesPorUnidad()) * (int64_t(Unidades()) - 1)) Unidades()--;
    return false;
}

int32_t ComporTraje::GetTipoTraje(const char* nombre) {
    static const NombreValor kTipos[] = {{"TRAJENIEVE", TRAJE_NIEVE},   {"TRAJEBUZO", TRAJE_BUZO},
                                         {"TRAJEPRESO", TRAJE_PRESO},   {"VESTIDORAVEVUR", TRAJE_VESTIDO},
                                         {"UNIFORME", TRAJE_UNIFORME},  {"TRAJENIEVEALIADO", TRAJE_NIEVE_ALIADO},
                                         {"NINGUNTRAJE", TRAJE_NINGUNO}};
    return BuscaNombre(nombre, kTipos, std::size(kTipos), TRAJE_NINGUNO);
}

int32_t ComporTraje::GetRango(const char* nombre) {
    static const NombreValor kRangos[] = {
        {"RANGO_NINGUNO", 0}, {"RANGO_SOLDADO", 1}, {"RANGO_CABO", 2}, {"RANGO_OFICIAL", 3}};
    return BuscaNombre(nombre, kRangos, std::size(kRangos), 0);
}

ComporTraje::~ComporTraje() {
    if (IsActivo()) Libera();
    // The owner must not keep a pointer into a record about to be destroyed. The comparison spares
    // data that something else has published since.
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
    datos.Reset();
    DestroyBase();
}

// The record is reset even when the component is inactive, so Init starts from defaults on every
// call.
void ComporTraje::Libera() {
    if (IsActivo()) Compor::Libera();
    datos.Reset();
}

int ComporTraje::Init(NodoMsb* parametros) {
    Libera();
    const int r = Compor::Init(parametros);
    // Without parameters the record stays at its defaults and the base result is passed on.
    if (!parametros) return r;
    char texto[101];
    parametros->GetCadenaTag("TIPOUNIFORME", texto, 32, "");
    // Only the first entry is set here; PostInit copies it to the others once the unit count is
    // within bounds.
    datos.Uniformes()[0] = GetIdUniforme(texto);
    // This default is not in the name table and ends as TRAJE_NINGUNO through the lookup's
    // fallback.
    parametros->GetCadenaTag("TIPOTRAJE", texto, sizeof texto, "TRAJENINGUNO");
    datos.Tipo() = GetTipoTraje(texto);
    parametros->GetCadenaTag("RANGO", texto, sizeof texto, "RANGO_NINGUNO");
    datos.Rango() = GetRango(texto);
    datos.EsDeNieve() = parametros->GetBoolTag("ESDENIEVE", false) ? 1 : 0;
    parametros->GetCadenaTag("ASPECTO", texto, sizeof texto, "ASPECTO_DEFAULT");
    datos.Aspecto() = GetIdAspecto(texto);
    datos.EsJapones() = parametros->GetBoolTag("ESJAPONES", false) ? 1 : 0;
    parametros->GetCadenaTag("ZONAPRESO", datos.nombreZona, sizeof datos.nombreZona, "");
    datos.Unidades() = parametros->GetIntTag("NUMUNIDADES", 1);
    datos.RetalesPorUnidad() = GetMaxRetalesUniforme();
    // Total wear of the stack, computed in 64 bits and clamped to the int32 range before it is
    // stored. For example, 100 per unit and 3 units give 300; SEGASTA false stores -1 instead.
    const int64_t desgaste = int64_t(datos.RetalesPorUnidad()) * datos.Unidades();
    datos.Desgaste() = parametros->GetBoolTag("SEGASTA", true) ? int32_t(desgaste > INT32_MAX   ? INT32_MAX
                                                                         : desgaste < INT32_MIN ? INT32_MIN
                                                                                                : desgaste)
                                                               : -1;
    return r;
}

// Used by attach and by load, since the owner has to point at this very record in both cases.
void ComporTraje::Marca(Bicho* dueno) {
    dueno->tipo = TPB_TRAJEGENERICO;
    dueno->datosTipo = &datos;
}

int ComporTraje::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    Marca(dueno);
    dueno->flagsExtra |= kFlagExtraTraje;
    // The link back from record to object is what lets ActualizaAspecto reach the icon.
    datos.SetObjeto(dueno);
    return 0;
}

void ComporTraje::QuitaBicho() {
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

void ComporTraje::PostInit() {
    // Without a world, a mission or a zone list the zone becomes -1; an empty name leaves the zone
    // as it was.
    if (datos.nombreZona[0]) {
        const ListaZonasMapa* zonas = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr;
        datos.Zona() = zonas ? zonas->FindZona(datos.nombreZona) : -1;
    }
    int32_t& unidades = datos.Unidades();
    const int32_t limite = GetMaxFusionables(TPB_TRAJEGENERICO);
    // The floor of 1 comes after both upper limits, so even a limit of 0 leaves one unit. Fifteen
    // units with a limit of 12 become 12, then 10.
    if (unidades > limite) unidades = limite;
    // The entries hold at most ten units whatever the limit says.
    if (unidades > DatosTraje::kMaxUniformes) unidades = DatosTraje::kMaxUniformes;
    if (unidades < 1) unidades = 1;
    for (int32_t i = 1; i < unidades; i++) datos.Uniformes()[i] = datos.Uniformes()[0];
}

bool ComporTraje::GetTextoInfo(char* texto, int32_t tamano) {
    if (datos.Tipo() != TRAJE_UNIFORME || datos.Desgaste() == -1 || !texto || tamano <= 0) return false;
    // No wear per unit: no percentage to show.
    if (datos.RetalesPorUnidad() <= 0) return false;
    // The whole stack's wear is divided by that of one unit, so a stack can pass 100: wear 250
    // with 100 per unit shows 250. The 64-bit product avoids overflow.
    const int64_t porcentaje = int64_t(datos.Desgaste()) * 100 / datos.RetalesPorUnidad();
    const int n = std::snprintf(texto, size_t(tamano), "\t999%d/%d      %lld", datos.Unidades(),
                                GetMaxFusionables(TPB_TRAJEGENERICO), static_cast<long long>(porcentaje));
    // Text that was cut to fit counts as a failure, even though the buffer has been written.
    return n >= 0 && n < tamano;
}

int ComporTraje::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] {
            datos.Reset();
            ClearBicho();
        }))
        return r;
    s->SerializaInt32(grabar, datos.Tipo());
    s->SerializaInt32(grabar, datos.Rango());
    // The flags are full words in memory but one byte each in the block. With the two filler
    // bytes, the fields from kind to look add up to 32 bytes; changing a width breaks existing
    // saves.
    uint8_t nieve = datos.EsDeNieve() ? 1 : 0, japones = datos.EsJapones() ? 1 : 0;
    s->SerializaUint8(grabar, nieve);
    s->SerializaUint8(grabar, japones);
    uint16_t relleno = 0;
    s->SerializaUint16(grabar, relleno);
    s->SerializaInt32(grabar, datos.Zona());
    s->SerializaInt32(grabar, datos.Desgaste());
    s->SerializaInt32(grabar, datos.RetalesPorUnidad());
    s->SerializaInt32(grabar, datos.Unidades());
    s->SerializaInt32(grabar, datos.Aspecto());
    Bicho* objeto = datos.GetObjetoTraje();
    const int ro = s->HayError() ? 1 : SerializaRefBicho(grabar, objeto, s);
    // All ten entries are written whatever the unit count, which keeps this part of the block at a
    // fixed size.
    for (int32_t i = 0; i < DatosTraje::kMaxUniformes; i++) s->SerializaInt32(grabar, datos.Uniformes()[i]);
    if (!grabar) {
        datos.EsDeNieve() = nieve;
        datos.EsJapones() = japones;
        datos.objeto = objeto;
    }
    // The used entries index the ten.
    const bool unidadesValidas = datos.Unidades() >= 0 && datos.Unidades() <= DatosTraje::kMaxUniformes;
    // A bad reference, a stream error or a count such as 11 releases the component and resets the
    // record, so no half-read costume remains.
    if (ro || s->HayError() || !unidadesValidas) {
        Compor::Libera();
        datos.Reset();
        return 1;
    }
    // The data pointer is not in the block; a loaded owner gets its type and this record's address
    // again here.
    if (!grabar && bicho) Marca(bicho);
    return 0;
}
