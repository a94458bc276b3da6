// Compartments: the reader, the offer word, the occupancy rules and the place operations.
#include "Juego/Bichos/Habitaculo.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// A row's position in kTipos is the kind's number, which is what tipo holds.
struct FilaTipo {
    const char* nombre;
    uint32_t capacidades;
    uint32_t permiso;
};

// The order is fixed: FindTipoHabitaculo returns the row index, IsTipoVehiculo lists indexes as
// plain numbers, and tipo is written to saves. A row inserted in the middle would shift all three,
// so new kinds belong at the end.
constexpr FilaTipo kTipos[] = {
    {"CAMION", 0x117, 0x8},          {"ZODIAC", 0x127, 0x4},
    {"PATRULLERA", 0x1A7, 0x40},     {"BARCAZA", 0x1A7, 0x4000},
    {"TANQUE", 0x197, 0x2},          {"TANQUE_ANFIBIO", 0x117, 0x2},
    {"WILLIS", 0x117, 0x1},          {"NIDO_AMETRALLADORAS", 0x96, 0x100},
    {"CANION_ESTATICO", 0x96, 0x10}, {"LANCHA_MOTORA", 0x127, 0x80},
    {"AVIONETA", 0x11, 0x20000},     {"ASCENSOR", 0x155, 0x20},
    {"SILLA", 0x10, 0x200},          {"SILLA_ALIADA", 0x10, 0x400},
    {"MESA", 0x10, 0x800},           {"CAMA", 0x10, 0x1000},
    {"CARCELBAMBU", 0x40, 0},        {"GLOBO", 0x55, 0x2000},
    {"ELEFANTE", 0x117, 0x8000},     {"CABALLO", 0x117, 0x10000},
};
constexpr int32_t kNumTipos = static_cast<int32_t>(sizeof(kTipos) / sizeof(kTipos[0]));
constexpr double kPiHab = 3.14159265358979323846;

// Physical states by number; 0 and 41 have no name.
constexpr const char* kEstadosFisicos[] = {
    nullptr,
    "FST_ANDANDO",
    "FST_ESCALANDO",
    "FST_PASANDO_CABLE",
    "FST_VOLANDO",
    "FST_NADANDO",
    "FST_BUCEANDO",
    "FST_ENHABITACULO",
    "FST_CAYENDO",
    "FST_SALTANDO_VALLA",
    "FST_ENCARAMANDOSE",
    "FST_AGACHADO",
    "FST_ENCORVADO",
    "FST_PEGADO_PARED",
    "FST_COGIENDO_ESCALA",
    "FST_SOLTANDO_ESCALA",
    "FST_ARRODILLADO",
    "FST_TUMBADO",
    "FST_VENTANA_ABAJO",
    "FST_VENTANA_LATERAL",
    "FST_TREPANDO",
    "FST_SALTANDO_TRANSFER",
    "FST_PASANDO_CANALON",
    "FST_SALTANDO",
    "FST_ANDANDO_DE_LADO",
    "FST_PARAPETADO_LATERAL",
    "FST_PARAPETADO_ABAJO",
    "FST_LLEVANDO_ALGO",
    "FST_APOSTADO_ESQUINA",
    "FST_PARAPETADO_ALTO",
    "FST_ESCALANDO_MURO",
    "FST_COGIENDO_MURO",
    "FST_SOLTANDO_MURO",
    "FST_ENTRANDO_HABITACULO",
    "FST_SALIENDO_HABITACULO",
    "FST_PEGANDOSE_A_FACHADA",
    "FST_CAMBIANDO_DE_FACHADA",
    "FST_ENFACHADA",
    "FST_VIGILANDO_VENTANA",
    "FST_EN_EXTERIOR_HABITACULO",
    "FST_BUSCANDO_EN_VENTANA",
    nullptr,
    "FST_EN_PARACAIDAS",
    "FST_SUJETANDO_GANCHO",
};
// Comes to 44, numbers 0 to 43, the same range that HasAnimPlaza and GetPosAnimPlaza accept.
constexpr int32_t kNumEstadosFisicos = static_cast<int32_t>(sizeof(kEstadosFisicos) / sizeof(kEstadosFisicos[0]));

bool EsJugador(const Bicho* b) { return (b->flagsControl & 0x2) != 0; }

// A missing or empty tag gives -1 without a lookup.
int32_t AnimacionTag(const NodoMsb* n, const char* tag) {
    char texto[101];
    n->GetCadenaTag(tag, texto, sizeof(texto), "");
    return texto[0] ? FindIdAnimacion(texto) : -1;
}

// Without the tag the angle is 0.
uint32_t AnguloTag(const NodoMsb* n, const char* tag) {
    uint32_t a = 0;
    if (const NodoMsb* h = n->FindTag(tag)) h->GetAngulo(a);
    return a;
}

// Entries with an unknown state name are skipped, states not listed keep what the table held, and
// a state listed twice takes the animation of the last entry.
void LeeTablaEstados(const NodoMsb* lista, EntradaEstadoHab (&tabla)[kHabNumEstados]) {
    if (!lista) return;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) continue;
        char nombre[101];
        // The default matches none of the state names, so an entry without the tag is skipped
        // below.
        e->GetCadenaTag("ESTADO_FISICO", nombre, sizeof(nombre), "--");
        int32_t n = FindEstadoFisico(nombre);
        if (n < 0) continue;
        tabla[n].permitido = 1;
        tabla[n].animacion = AnimacionTag(e, "SEC");
    }
}

// A point given in the owner's frame (x forward along its angle, y to the side) in world terms.
void PuntoMundoDeBicho(const Bicho* b, const float (&local)[3], uint32_t anguloLocal, float* pos, uint32_t* angulo) {
    // Angles are unsigned 32-bit numbers with the full circle at 2^32, so 2^31 is pi. For an owner
    // at 0x40000000, a quarter turn, c is 0 and s is 1, and the local point (1, 0) lands at (0, 1)
    // from the owner.
    double a = b->angulo * (M_PI / 2147483648.0);
    float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    if (pos) {
        pos[0] = b->pos[0] + local[0] * c - local[1] * s;
        pos[1] = b->pos[1] + local[0] * s + local[1] * c;
        pos[2] = b->pos[2] + local[2];
    }
    // The unsigned sum wraps at the full circle: 0xC0000000 + 0x80000000 gives 0x40000000, that is
    // 270 + 180 = 90 degrees.
    if (angulo) *angulo = b->angulo + anguloLocal;
}

} // namespace

// Returns the index in the table, or -1 for a null or unknown name. Numbers without a name are
// passed over because strcmp must not get a null pointer.
int32_t FindEstadoFisico(const char* nombre) {
    if (!nombre) return -1;
    for (int32_t i = 0; i < kNumEstadosFisicos; i++)
        if (kEstadosFisicos[i] && std::strcmp(kEstadosFisicos[i], nombre) == 0) return i;
    return -1;
}

// The result is the row number in kTipos; a null or unlisted name gives HAB_DESCONOCIDO.
int32_t FindTipoHabitaculo(const char* nombre) {
    if (!nombre) return HAB_DESCONOCIDO;
    for (int32_t i = 0; i < kNumTipos; i++)
        if (std::strcmp(kTipos[i].nombre, nombre) == 0) return i;
    return HAB_DESCONOCIDO;
}

// A number outside the table has no capabilities, and likewise no permit below.
uint32_t GetCapacidadesTipoHab(int32_t tipo) { return tipo >= 0 && tipo < kNumTipos ? kTipos[tipo].capacidades : 0; }
uint32_t GetPermisoTipoHab(int32_t tipo) { return tipo >= 0 && tipo < kNumTipos ? kTipos[tipo].permiso : 0; }

// Leaves ocupantes, reservas, cursor, bloqueos and cargado alone; Load calls Release first to deal
// with those.
void Habitaculo::Defectos() {
    dueno = nullptr;
    tipo = HAB_DESCONOCIDO;
    capacidades = 0;
    alertado = 0;
    numPlazas = 0;
    plazas.clear();
    animDelante = animAtras = animDelanteAgua = animAtrasAgua = -1;
    for (int i = 0; i < 3; i++) posEntradaDefecto[i] = posSalidaDefecto[i] = posDueno[i] = 0;
    anguloEntradaDefecto = anguloSalidaDefecto = anguloDueno = 0;
    montableConAlemanes = puedeSepararse = usaSalidaDefecto = usaEntradaDefecto = 0;
    salidaPuntoManejo = salidaFueraHab = obviaBandos = enganchaAvance = 0;
    // Starts set, unlike the other load flags, because its tag NO_SIEMPRE_CONTIENE turns it off.
    siempreContiene = 1;
    bando = BANDO_NEUTRAL;
    abandonado = valido = desplegado = 0;
    contadorCambios = 0;
    ofreciendo = 1;
    permiteAliados = permiteAlemanes = 1;
    memoriaGlobo = 0;
    ofertaGuardada = 0;
    ofertaRetenida = 0;
}

namespace {
// The entity's compartment-user record must not keep a freed occupant record.
void OlvidaOcupante(const OcupanteHabitaculo& o) {
    // The entity may by now point to another occupant record, so its pointer is cleared only when
    // it is this one.
    if (o.bicho && o.bicho->interaccion && o.bicho->interaccion->ocupanteHab == &o)
        o.bicho->interaccion->ocupanteHab = nullptr;
}
} // namespace

// Does nothing on an unloaded compartment, so it can be called twice. It does not touch the
// owner's flags or take the entities out with SetDentroDe.
void Habitaculo::Release() {
    if (!cargado) return;
    // Has to run before ocupantes.clear() destroys the records that the entities point to.
    for (const auto& o : ocupantes) OlvidaOcupante(*o);
    plazas.clear();
    ocupantes.clear();
    reservas.clear();
    numPlazas = 0;
    cursor = 0;
    bloqueos = 0;
    cargado = 0;
    valido = 0;
}

// Returns 0 when loaded. Without a place list, or without memory for it, it returns 1 and leaves
// cargado and valido at zero.
int Habitaculo::Load(Bicho* b, const NodoMsb* nodo) {
    Release();
    Defectos();
    dueno = b;
    bando = b->bando;
    // Seeding from the name token makes the random picks of GetOcupanteAzar and GetPasajeroAzar
    // start from the same point each time this entity is loaded.
    aleatorio.SetSemillaNombre(b->GetNombreToken());
    ocupantes.clear();

    char texto[101];
    nodo->GetCadenaTag("TIPO", texto, sizeof(texto), "DESCONOCIDO");
    tipo = FindTipoHabitaculo(texto);
    // The kind's row supplies the bits; an unknown kind adds none.
    capacidades |= GetCapacidadesTipoHab(tipo);

    if (const NodoMsb* flags = nodo->FindTag("FLAGS")) {
        struct Bandera {
            const char* nombre;
            uint8_t Habitaculo::*campo;
            uint8_t valor;
        };
        // Each row ties a tag name to a field and the value it stores, so a flag that clears its
        // field needs no special case. Names not listed are ignored.
        static constexpr Bandera kBanderas[] = {
            {"MONTABLE_AUN_HABIENDO_ALEMANES", &Habitaculo::montableConAlemanes, 1},
            {"PUEDE_ESTAR_SEPARADO_DEL_SUELO", &Habitaculo::puedeSepararse, 1},
            {"USA_SALIDA_DEFECTO", &Habitaculo::usaSalidaDefecto, 1},
            {"USA_ENTRADA_DEFECTO", &Habitaculo::usaEntradaDefecto, 1},
            {"USA_SALIDA_PUNTOMANEJO", &Habitaculo::salidaPuntoManejo, 1},
            {"USA_SALIDA_PUNTOFUERAHAB", &Habitaculo::salidaFueraHab, 1},
            {"OBVIA_BANDOS", &Habitaculo::obviaBandos, 1},
            {"NO_SIEMPRE_CONTIENE", &Habitaculo::siempreContiene, 0},
            {"ENGANCHA_AVANCE", &Habitaculo::enganchaAvance, 1},
        };
        for (int32_t i = 0; i < flags->GetNumElementos(); i++) {
            const NodoMsb* e = flags->GetElemento(i);
            if (!e) continue;
            e->CopyCadena(texto, sizeof(texto));
            if (!texto[0]) continue;
            for (const Bandera& f : kBanderas)
                if (std::strcmp(f.nombre, texto) == 0) this->*f.campo = f.valor;
        }
    }

    animDelante = AnimacionTag(nodo, "ANIM_CONDUCIR_HACIA_DELANTE");
    animAtras = AnimacionTag(nodo, "ANIM_CONDUCIR_HACIA_ATRAS");
    animDelanteAgua = AnimacionTag(nodo, "ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA");
    animAtrasAgua = AnimacionTag(nodo, "ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA");
    nodo->GetVector3Tag("POS_DEFECTO_ENTRADA", posEntradaDefecto[0], posEntradaDefecto[1], posEntradaDefecto[2], 0, 0,
                        0);
    nodo->GetVector3Tag("POS_DEFECTO_SALIDA", posSalidaDefecto[0], posSalidaDefecto[1], posSalidaDefecto[2], 0, 0, 0);
    anguloEntradaDefecto = AnguloTag(nodo, "ANG_DEFECTO_ENTRADA");
    anguloSalidaDefecto = AnguloTag(nodo, "ANG_DEFECTO_SALIDA");
    permiteAliados = nodo->GetBoolTag("PERMITE_ALIADOS", true);
    permiteAlemanes = nodo->GetBoolTag("PERMITE_ALEMANES", true);

    int resultado = 0;
    const NodoMsb* datos = nodo->FindTag("DATOS");
    int32_t n = datos ? datos->GetNumElementos() : 0;
    bool hayCond = false;
    if (n <= 0) {
        resultado = 1;
    } else {
        try {
            plazas.resize(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
            resultado = 1;
        }
    }
    for (int32_t i = 0; resultado == 0 && i < n; i++) {
        PlazaHabitaculo& p = plazas[static_cast<size_t>(i)];
        // Set before the null check, so a place whose element is missing still has its number and
        // later places keep their positions.
        p.numero = i;
        const NodoMsb* e = datos->GetElemento(i);
        if (!e) continue;
        LeeTablaEstados(e->FindTag("ENTRADA"), p.entradas);
        LeeTablaEstados(e->FindTag("SALIDA"), p.salidas);
        e->GetVector3Tag("XYZ_DENTRO", p.posDentro[0], p.posDentro[1], p.posDentro[2], 0, 0, 0);
        p.anguloDentro = AnguloTag(e, "ANGULODENTRO");
        p.animDentro = AnimacionTag(e, "ANIM_DENTRO");
        e->GetVector3Tag("ZONASELDESPLAZADA", p.zonaSelDesplazada[0], p.zonaSelDesplazada[1], p.zonaSelDesplazada[2], 0,
                         0, 0);
        p.animDentroEnAgua = AnimacionTag(e, "ANIM_DENTRO_EN_AGUA");
        if (const NodoMsb* f = e->FindTag("FLAGS")) {
            for (int32_t j = 0; j < f->GetNumElementos(); j++) {
                const NodoMsb* fe = f->GetElemento(j);
                if (!fe) continue;
                fe->CopyCadena(texto, sizeof(texto));
                if (std::strcmp(texto, "PINT") == 0) p.pintada = 1;
                // Any place marked COND makes the list usable for a kind with a driver, though
                // OcupaPlaza gives the wheel only to place 0.
                if (std::strcmp(texto, "COND") == 0) p.conductor = 1, hayCond = true;
            }
        }
        if (const NodoMsb* ex = e->FindTag("EXTERIOR")) {
            p.tieneExterior = 1;
            ex->GetVector3Tag("XYZ_FUERA", p.posFuera[0], p.posFuera[1], p.posFuera[2], 0, 0, 0);
            p.anguloFuera = AnguloTag(ex, "ANGULOFUERA");
        }
    }
    // For a kind with a driver and no COND mark, numPlazas stays at zero while plazas keeps its n
    // entries. Loops run to numPlazas, so such a compartment counts as having no places and
    // OcupaPlaza gives out none.
    if (resultado == 0 && (!TieneConductor() || hayCond)) numPlazas = static_cast<uint32_t>(n);

    // Set before the calls below, since the counting methods they use answer zero while cargado is
    // clear.
    cargado = valido = resultado == 0 ? 1 : 0;
    if (resultado) {
        plazas.clear();
        return resultado;
    }
    PublicaOferta();
    if (!obviaBandos) ReglaOcupacion(false);
    return 0;
}

// Rebuilds the mount bits and the kind's permit bit of the owner's flagsC from the free places;
// the other bits pass through unchanged. To be called after a change in occupancy, because
// PuedeEntrar reads these bits.
void Habitaculo::PublicaOferta() {
    if (!dueno) return;
    // While the offer is withheld flagsC is zero and the true word is in ofertaGuardada, so the
    // work is done on that copy.
    uint32_t w = ofertaRetenida ? ofertaGuardada : dueno->flagsC;
    uint32_t permiso = Permiso();
    if (!ofreciendo) {
        w &= ~(kHabMonta | kHabMontaAleman | permiso);
    } else if (TieneConductor()) {
        int64_t ocupadas = GetNumPlazasUsadas();
        bool p0 = numPlazas && plazas[0].ocupada;
        // Place 0 is the driver's and is left out of both sides. With four places, a driver and
        // two passengers give 3 - 1 = 2 < 3, so a seat is offered; a third passenger gives 3 < 3
        // and it is not. The signed cast makes zero places compare with -1 instead of a huge
        // number.
        if (ocupadas - (p0 ? 1 : 0) < static_cast<int64_t>(numPlazas) - 1) {
            w = permiteAliados ? (w | kHabMonta) : (w & ~kHabMonta);
            w = permiteAlemanes ? (w | kHabMontaAleman) : (w & ~kHabMontaAleman);
        } else {
            if (permiteAliados) w &= ~kHabMonta;
            if (permiteAlemanes) w &= ~kHabMontaAleman;
        }
        // Without places (a driver's place never marked) nothing is offered.
        w = numPlazas && !p0 ? (w | permiso) : (w & ~permiso);
    } else if (static_cast<uint32_t>(GetNumPlazasUsadas()) < numPlazas) {
        w |= permiso;
        w = permiteAliados ? (w | kHabMonta) : (w & ~kHabMonta);
        w = permiteAlemanes ? (w | kHabMontaAleman) : (w & ~kHabMontaAleman);
    } else {
        w &= ~(kHabMonta | kHabMontaAleman | permiso);
    }
    // A withheld offer is updated in the copy only, and flagsC stays zero until UpdatePosicion
    // gives it back.
    if (ofertaRetenida) {
        ofertaGuardada = w;
        dueno->flagsC = 0;
    } else {
        dueno->flagsC = w;
    }
}

// Looks for an allied player entity aboard with state bit 0x4, and with exigeEstado also 0x400000.
// If there is one, occupants are notified and the owner gets control bit 0x800; if not, the bit
// follows who is aboard.
void Habitaculo::AvisaSegun(bool exigeEstado) {
    bool hay = false;
    for (const auto& o : ocupantes) {
        const Bicho* b = o->bicho;
        if ((b->flagsEstado & 0x4) && EsJugador(b) && b->bando == BANDO_ALIADO &&
            (!exigeEstado || (b->flagsEstado & 0x400000)))
            hay = true;
    }
    if (!hay) {
        // With exigeEstado set and nobody matching, the owner's control bit is left as it was.
        if (exigeEstado) return;
        // A driver who is not a player entity keeps the bit off even with players as passengers.
        bool p0Extrano =
            numPlazas && plazas[0].conduciendo && plazas[0].ocupante && !EsJugador(plazas[0].ocupante->bicho);
        if (GetNumJugador() == 0 || p0Extrano)
            dueno->flagsControl &= ~0x800u;
        else
            dueno->flagsControl |= 0x800u;
        return;
    }
    // Player entities are notified only if they have state bit 0x400000; all the others are
    // notified regardless.
    for (const auto& o : ocupantes)
        if (!EsJugador(o->bicho) || (o->bicho->flagsEstado & 0x400000))
            o->bicho->NotifyEvento(kEventoAvisoHabitaculo, 0);
    // An abandoned compartment must not get the bit back, as SetAbandonado has just cleared it.
    if (!abandonado) dueno->flagsControl |= 0x800u;
}

// Decides control bit 0x800 of the owner by kind. entrando is true only from OcupaPlaza, right
// after a place is taken; the other callers pass false to re-evaluate. With obviaBandos set the
// bit is left alone.
void Habitaculo::ReglaOcupacion(bool entrando) {
    if (!dueno || obviaBandos) return;
    int32_t jugadores = GetNumJugador();
    if (tipo == HAB_CAMION) {
        if (entrando) {
            AvisaSegun(false);
        } else if (numPlazas && plazas[0].conduciendo && plazas[0].ocupante && EsJugador(plazas[0].ocupante->bicho)) {
            // Outside an entry, a truck gets the bit for a player driver and loses it when no
            // player is aboard. With players only as passengers neither branch runs and the bit
            // keeps its value.
            dueno->flagsControl |= 0x800u;
        } else if (jugadores == 0) {
            dueno->flagsControl &= ~0x800u;
        }
    } else if (tipo == HAB_ASCENSOR) {
        if (entrando)
            AvisaSegun(true);
        else if (jugadores == 0)
            dueno->flagsControl &= ~0x800u;
    } else if (tipo == HAB_GLOBO) {
        // The balloon's rule depends on the state in datosTipo, so nothing is decided without it.
        if (!dueno->datosTipo) return;
        if (jugadores == 0) {
            dueno->flagsControl &= ~0x800u;
            return;
        }
        // State 0 sets the bit and notes in memoriaGlobo whether the owner has state bit 0x4. In
        // states 1 to 4 the bit lasts while that note and 0x4 both hold; once 0x4 is missing the
        // note is lost, and the bit stays off until state 0 comes round again. Other states change
        // nothing.
        int32_t estado = dueno->datosTipo->estado;
        if (estado == 0) {
            dueno->flagsControl |= 0x800u;
            memoriaGlobo = (dueno->flagsEstado & 0x4) ? 1 : 0;
        } else if (estado >= 1 && estado <= 4) {
            if (!memoriaGlobo) {
                dueno->flagsControl &= ~0x800u;
            } else {
                memoriaGlobo = (dueno->flagsEstado & 0x4) ? 1 : 0;
                if (memoriaGlobo)
                    dueno->flagsControl |= 0x800u;
                else
                    dueno->flagsControl &= ~0x800u;
            }
        }
    } else if (jugadores > 0) {
        if (!abandonado) dueno->flagsControl |= 0x800u;
    } else {
        dueno->flagsControl &= ~0x800u;
    }
}

void Habitaculo::UpdateEstado() {
    if (!cargado) return;
    PublicaOferta();
    ReglaOcupacion(false);
}

// Counts marked places, not occupant records. The two can differ: AnimaOcupante removes the record
// but leaves the place marked until LiberaPlaza, so someone still getting out goes on using up a
// seat.
int32_t Habitaculo::GetNumPlazasUsadas() const {
    if (!cargado) return 0;
    int32_t n = 0;
    for (uint32_t i = 0; i < numPlazas; i++) n += plazas[i].ocupada ? 1 : 0;
    return n;
}

int32_t Habitaculo::GetNumJugador() const {
    if (!cargado) return 0;
    int32_t n = 0;
    for (const auto& o : ocupantes) n += EsJugador(o->bicho) ? 1 : 0;
    return n;
}

// Goes by bandoOriginal, so an entity whose current side has changed is still counted under its
// first one.
int32_t Habitaculo::GetNumAlemanes() const {
    if (!cargado) return 0;
    int32_t n = 0;
    for (const auto& o : ocupantes) n += o->bicho->bandoOriginal == BANDO_ALEMAN ? 1 : 0;
    return n;
}

int32_t Habitaculo::GetNumAliados() const {
    if (!cargado) return 0;
    int32_t n = 0;
    for (const auto& o : ocupantes) n += o->bicho->bandoOriginal == BANDO_ALIADO ? 1 : 0;
    return n;
}

// As GetNumAliados, but leaving out those with either bit of 0x21 in flagsEstado.
int32_t Habitaculo::GetNumAliados2() const {
    if (!cargado) return 0;
    int32_t n = 0;
    for (const auto& o : ocupantes)
        n += o->bicho->bandoOriginal == BANDO_ALIADO && !(o->bicho->flagsEstado & 0x21) ? 1 : 0;
    return n;
}

// The entity must hold the kind's permit bit. A kind whose permit is zero, such as CARCELBAMBU,
// can be driven by nobody.
bool Habitaculo::CanConducir(const Bicho* b) const {
    return cargado && TieneConductor() && (b->permisosConduccion & Permiso()) != 0 && Permiso() != 0;
}

// Whoever can drive gets in whatever the offer says. Others of the German or Allied side need the
// mount bit both in the owner's flagsC and in their own permits, so a withheld offer, with flagsC
// at zero, turns them away. Remaining sides are let in.
bool Habitaculo::PuedeEntrar(const Bicho* b) const {
    if (CanConducir(b)) return true;
    if (b->bandoOriginal == BANDO_ALEMAN)
        return (dueno->flagsC & kHabMontaAleman) && (b->permisosConduccion & kHabMontaAleman);
    if (b->bandoOriginal == BANDO_ALIADO) return (dueno->flagsC & kHabMonta) && (b->permisosConduccion & kHabMonta);
    return true;
}

bool Habitaculo::IsTipoVehiculo() const {
    if (!cargado) return false;
    // The numbers are rows of kTipos. The rows left out are 7 (NIDO_AMETRALLADORAS), 10 to 14
    // (AVIONETA to MESA), 16 (CARCELBAMBU) and 17 (GLOBO). Entra and AnimaOcupante use the answer
    // to choose how the occupant's model is attached and shown.
    switch (tipo) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 15:
        case 18:
        case 19: return true;
        default: return false;
    }
}

OcupanteHabitaculo* Habitaculo::GetConductor() const { return IsConductorOcupado() ? plazas[0].ocupante : nullptr; }

OcupanteHabitaculo* Habitaculo::FindOcupante(const Bicho* b) const {
    if (!cargado) return nullptr;
    for (const auto& o : ocupantes)
        if (o->bicho == b) return o.get();
    return nullptr;
}

// k counts from 1 over the marked places in order: with places 0, 2 and 3 taken, k = 2 gives the
// occupant of place 2. The result can be null for a place still marked after its occupant's record
// is gone.
OcupanteHabitaculo* Habitaculo::OcupanteK(int32_t k) const {
    for (uint32_t i = 0; i < numPlazas; i++)
        if (plazas[i].ocupada && --k == 0) return plazas[i].ocupante;
    return nullptr;
}

OcupanteHabitaculo* Habitaculo::GetOcupanteAzar() {
    int32_t n = GetNumOcupantes();
    if (n == 0) return nullptr;
    // A single occupant is returned without drawing a number, so the generator does not advance.
    if (n == 1) return ocupantes.front().get();
    return OcupanteK(1 + aleatorio.Next() % n);
}

// With a driver aboard, place 0 is the first marked place and so k = 1; passengers start at k = 2.
// For four occupants the draw is 2 plus a remainder of 0 to 2, giving 2 to 4. With only the driver
// there is no passenger and the result is null.
OcupanteHabitaculo* Habitaculo::GetPasajeroAzar() {
    int32_t n = GetNumOcupantes();
    if (!IsConductorOcupado()) return GetOcupanteAzar();
    if (n < 2) return nullptr;
    if (n == 2) return OcupanteK(2);
    return OcupanteK(2 + aleatorio.Next() % (n - 1));
}

OcupanteHabitaculo* Habitaculo::GetPasajeroMasVida() const {
    OcupanteHabitaculo* mejor = nullptr;
    if (!cargado) return nullptr;
    for (uint32_t i = 0; i < numPlazas; i++) {
        const PlazaHabitaculo& p = plazas[i];
        if (!p.ocupada || p.conduciendo || !p.ocupante) continue;
        // The strict comparison keeps the lowest place among passengers with equal vida.
        if (!mejor || p.ocupante->bicho->vida > mejor->bicho->vida) mejor = p.ocupante;
    }
    return mejor;
}

// Returns 1 when refused: not loaded, no such place, or a walk opened by BeginOcupantes still
// running. A place may hold several reservations, and it need not be free.
int Habitaculo::AddReserva(Bicho* b, uint32_t numPlaza, uint8_t valor) {
    if (!cargado || numPlaza >= numPlazas || bloqueos > 0) return 1;
    try {
        // The record goes in before the counter rises, so a failed allocation leaves the two in
        // agreement.
        reservas.push_back({b, numPlaza, valor});
    } catch (const std::bad_alloc&) {
        return 1;
    }
    plazas[numPlaza].numReservas++;
    return 0;
}

// Takes out only the entity's first reservation; OlvidaBicho removes all of them.
void Habitaculo::RemoveReserva(Bicho* b) {
    for (auto it = reservas.begin(); it != reservas.end(); ++it) {
        if (it->bicho != b) continue;
        // The counter can already be zero while the record remains, because freeing a place resets
        // numReservas without touching reservas. The check stops it from going below zero.
        if (it->numPlaza < numPlazas && plazas[it->numPlaza].numReservas > 0) plazas[it->numPlaza].numReservas--;
        reservas.erase(it);
        return;
    }
}

// The pointer goes into the vector and is good only until reservas changes, so callers copy what
// they need before RemoveReserva.
ReservaHabitaculo* Habitaculo::FindReserva(const Bicho* b) {
    if (!cargado) return nullptr;
    for (ReservaHabitaculo& r : reservas)
        if (r.bicho == b) return &r;
    return nullptr;
}

bool Habitaculo::IsPlazaReservada(uint32_t numPlaza) const {
    return cargado && numPlaza < numPlazas && plazas[numPlaza].numReservas != 0;
}

// Takes the first free place from primera upwards and returns its new record, or null when none is
// free, memory runs out or a walk holds the lock. The record is on the heap, so the pointer stays
// good when ocupantes grows.
OcupanteHabitaculo* Habitaculo::OcupaPlaza(Bicho* b, int32_t primera) {
    if (!cargado || bloqueos > 0 || primera < 0) return nullptr;
    for (uint32_t i = static_cast<uint32_t>(primera); i < numPlazas; i++) {
        PlazaHabitaculo& p = plazas[i];
        if (p.ocupada) continue;
        std::unique_ptr<OcupanteHabitaculo> o(new (std::nothrow) OcupanteHabitaculo);
        if (!o) return nullptr;
        o->sentado = 1;
        o->numPlaza = static_cast<int32_t>(i);
        o->plaza = &p;
        o->bicho = b;
        try {
            // Room is made before the place is marked, so the push_back below cannot throw and
            // leave a marked place without a record.
            ocupantes.reserve(ocupantes.size() + 1);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        p.ocupada = 1;
        p.ocupante = o.get();
        // Only place 0 can be driven, and only by someone with the permit; anyone else may sit
        // there without driving.
        if (TieneConductor() && i == 0 && !p.conduciendo && CanConducir(b)) p.conduciendo = 1;
        ocupantes.push_back(std::move(o));
        OcupanteHabitaculo* r = ocupantes.back().get();
        ReglaOcupacion(true);
        return r;
    }
    return nullptr;
}

// Uses up the reservation whether or not a place is found.
OcupanteHabitaculo* Habitaculo::ElegirPlaza(Bicho* b, ReservaHabitaculo* reserva) {
    bool tenia = reserva != nullptr;
    // Copied now because RemoveReserva destroys the record before the last comparison is made.
    uint32_t reservada = tenia ? reserva->numPlaza : 0;
    if (!cargado || ocupantes.size() >= numPlazas) {
        if (tenia) RemoveReserva(b);
        return nullptr;
    }
    OcupanteHabitaculo* o = nullptr;
    bool libreReservada = tenia && reservada < numPlazas && !plazas[reservada].ocupada;
    if (libreReservada && TieneConductor()) o = OcupaPlaza(b, static_cast<int32_t>(reservada));
    if (!o) {
        if (!TieneConductor()) {
            o = OcupaPlaza(b, libreReservada ? static_cast<int32_t>(reservada) : 0);
        } else if (CanConducir(b)) {
            // A driver goes for place 0 unless someone is already driving. If it is taken by
            // someone who cannot drive, the search simply goes on to the next places.
            o = OcupaPlaza(b, plazas[0].conduciendo ? 1 : 0);
        } else {
            // Someone who cannot drive fills the passenger places first and gets the driver's only
            // when the rest are taken.
            o = OcupaPlaza(b, 1);
            if (!o) o = OcupaPlaza(b, 0);
        }
    }
    // Also set when there was no reservation; it is zero only if another place than the reserved
    // one was given.
    if (o) o->obtuvoReservada = !tenia || static_cast<uint32_t>(o->numPlaza) == reservada ? 1 : 0;
    if (tenia) RemoveReserva(b);
    return o;
}

// Seats the entity, ties it to the owner, republishes the offer and notifies the owner. A refusal
// at the first test leaves the reservation in force; once ElegirPlaza has run it is gone.
OcupanteHabitaculo* Habitaculo::Entra(Bicho* b, int32_t valor) {
    ReservaHabitaculo* r = FindReserva(b);
    if (!cargado || !valido || (dueno->motor && dueno->motor->IsMovil()) || !PuedeEntrar(b)) return nullptr;
    // Read before ElegirPlaza, which removes the reservation that r points to.
    int32_t valorReserva = r ? r->valor : 0;
    OcupanteHabitaculo* o = ElegirPlaza(b, r);
    if (!o) return nullptr;
    if (b->interaccion) b->interaccion->ocupanteHab = o;
    contadorCambios++;
    o->marcaB = 0;
    b->poligono = nullptr;
    b->teleportPendiente = 0;
    b->SetDentroDe(dueno);
    // A vehicle carries its occupant's model; a seat shows and carries only a drawn place's.
    if (IsTipoVehiculo()) {
        if (b->animador) b->animador->SetEnganche(dueno);
    } else {
        b->SetVisible(o->plaza->pintada != 0);
        if (o->plaza->pintada && b->animador) b->animador->SetEnganche(dueno);
    }
    PublicaOferta();
    ReglaOcupacion(false);
    // The event lives on this stack frame, so the address passed is valid only until the call
    // returns.
    AvisoSubida ev{o, valor, valorReserva};
    dueno->NotifyEvento(kEventoEntraHabitaculo, reinterpret_cast<intptr_t>(&ev));
    return o;
}

// Erases every trace of the entity: its seat, with the place cleared, and each reservation with
// its counter.
void Habitaculo::OlvidaBicho(const Bicho* b) {
    if (!b || !cargado) return;
    QuitaOcupante(b, true);
    for (auto it = reservas.begin(); it != reservas.end();) {
        if (it->bicho != b) {
            ++it;
            continue;
        }
        if (it->numPlaza < numPlazas && plazas[it->numPlaza].numReservas > 0) plazas[it->numPlaza].numReservas--;
        it = reservas.erase(it);
    }
}

// With limpiaPlaza false the place loses its occupant but stays marked, so nobody else takes it
// while the exit plays; LiberaPlaza clears it later.
bool Habitaculo::QuitaOcupante(const Bicho* b, bool limpiaPlaza) {
    for (auto it = ocupantes.begin(); it != ocupantes.end(); ++it) {
        if ((*it)->bicho != b) continue;
        PlazaHabitaculo* p = (*it)->plaza;
        if (p) {
            p->ocupante = nullptr;
            if (limpiaPlaza) p->marca = p->ocupada = p->conduciendo = 0, p->numReservas = 0;
        }
        // Needs the record alive, so it runs before the erase.
        OlvidaOcupante(**it);
        size_t i = static_cast<size_t>(it - ocupantes.begin());
        ocupantes.erase(it);
        // Removing an earlier entry shifts the rest down, and the cursor follows to stay on the
        // same occupant: at cursor 3, removing index 1 moves it to 2.
        if (i < cursor) cursor--;
        if (ocupantes.empty()) alertado = 0;
        return true;
    }
    return false;
}

// Starts the exit: works out position and animation, removes the occupant record and notifies the
// owner. The place stays marked until LiberaPlaza. Returns false only if the entity is not aboard.
bool Habitaculo::AnimaOcupante(Bicho* b, int32_t estadoFisico, bool engancha) {
    OcupanteHabitaculo* o = FindOcupante(b);
    if (!o) return false;
    AvisoBajada ev{};
    bool exito = false;
    PoligonoSuelo* pol = nullptr;
    GetPosAnimPlaza(o, estadoFisico, ev.pos, &pol, &ev.angulo, &ev.animacion, &exito);
    // Copied because it is needed again after QuitaOcupante has destroyed the record.
    const bool pintada = o->plaza && o->plaza->pintada;
    if (!IsTipoVehiculo()) {
        if (b->animador && !(exito && engancha)) b->animador->RemoveEnganche();
        if (b->animador && enganchaAvance) b->animador->RemoveEnganchado();
        b->SetVisible(true);
    } else if (!pintada) {
        // The exit plays in the vehicle's frame.
        b->SetVisible(true);
        if (b->animador) b->animador->SetEnganche(dueno);
    }
    // All that the event takes from o must be read here, before QuitaOcupante frees it.
    ev.bicho = b;
    ev.marcaB = o->marcaB;
    ev.conduciendo = o->plaza ? o->plaza->conduciendo : 0;
    ev.numPlaza = o->numPlaza;
    ev.hayAnimacion = exito ? 1 : 0;
    ev.engancha = engancha ? 1 : 0;
    if (!exito) ev.animacion = 0;
    QuitaOcupante(b, false);
    contadorCambios++;
    if (b->animador) {
        if (!IsTipoVehiculo() && pintada) b->animador->RemoveEnganche();
        if (enganchaAvance) b->animador->RemoveEnganchado();
    }
    PublicaOferta();
    ReglaOcupacion(false);
    dueno->NotifyEvento(kEventoSaleHabitaculo, reinterpret_cast<intptr_t>(&ev));
    return true;
}

bool Habitaculo::HasAnimPlaza(const OcupanteHabitaculo* o, int32_t e) const {
    // The state is checked against the number of known states and against the table's size before
    // it is used as an index.
    return cargado && o && o->plaza && e >= 0 && e < 44 && e < kHabNumEstados && o->plaza->salidas[e].permitido &&
           o->bicho->HasAnimacion(o->plaza->salidas[e].animacion);
}

// With an allowed exit that the entity can animate, the position comes from the animation's move.
// Otherwise the default exit is given, if both pos and angulo are wanted, but exito stays false.
// Each output pointer may be null.
void Habitaculo::GetPosAnimPlaza(const OcupanteHabitaculo* o, int32_t e, float* pos, PoligonoSuelo** poligono,
                                 uint32_t* angulo, int32_t* animacion, bool* exito) const {
    // Cleared first so that the early return reports failure.
    if (exito) *exito = false;
    if (!cargado || !o || !o->plaza || e < 0 || e > 43) return;
    const EntradaEstadoHab& s = o->plaza->salidas[e];
    bool ok = s.permitido && o->bicho->HasAnimacion(s.animacion);
    if (animacion) *animacion = s.animacion;
    bool hayPos = false;
    if (ok && (pos || animacion)) {
        // The exit animation's general move, from the owner's place and angle.
        uint32_t rel = 0;
        float distancia = 0.0f, alto = 0.0f;
        const Animador* a = o->bicho->animador;
        if (a) a->GetPosRelGeneral(s.animacion, &rel, &distancia, &alto);
        if (pos) {
            // The sum is cut to 32 bits so that it wraps at the full circle before becoming
            // radians.
            const double r = double(uint32_t(dueno->angulo + rel)) * (kPiHab / 2147483648.0);
            pos[0] = dueno->pos[0] + float(std::cos(r) * distancia);
            pos[1] = dueno->pos[1] + float(std::sin(r) * distancia);
            pos[2] = dueno->pos[2] + alto;
            hayPos = true;
        }
        if (angulo) *angulo = dueno->angulo + (a ? a->GetDuracionAnimacion(s.animacion) : 0u);
    } else if (!ok && pos && angulo) {
        PuntoMundoDeBicho(dueno, posSalidaDefecto, anguloSalidaDefecto, pos, angulo);
        hayPos = true;
    }
    if (hayPos && poligono) {
        *poligono = nullptr;
        // The search height is the owner's position plus its volume's height, or the bare position
        // without a volume.
        float techo = dueno->pos[2] + (dueno->volumen ? dueno->volumen->GetAltura() : 0.0f);
        // The floor the occupant steps onto: the highest one under the owner's roof.
        if (dueno->poligono && dueno->poligono->GetSector())
            *poligono = dueno->poligono->GetSector()->FindPoligonoZ(pos[0], pos[1], techo);
        // An exit with no floor beneath it does not count as a success; with one, the height is
        // taken from the floor's plane.
        if (!*poligono)
            ok = false;
        else
            pos[2] = (*poligono)->a * pos[0] + (*poligono)->b * pos[1] + (*poligono)->c;
    }
    if (exito) *exito = ok;
}

// Ends what AnimaOcupante began by clearing the place's marks, after which it can be offered
// again. b may be null, to free a place without moving an entity.
void Habitaculo::LiberaPlaza(Bicho* b, int32_t numPlaza) {
    if (!cargado || numPlaza < 0 || static_cast<uint32_t>(numPlaza) >= numPlazas) return;
    if (b && b->animador) b->animador->RemoveEnganche();
    if (b) b->SetDentroDe(nullptr);
    PlazaHabitaculo& p = plazas[static_cast<size_t>(numPlaza)];
    // Goes by the record's own entity and not by b; after AnimaOcupante there is no record left
    // and this is skipped.
    if (p.ocupante) QuitaOcupante(p.ocupante->bicho, false);
    p.marca = p.ocupada = p.conduciendo = 0;
    p.numReservas = 0;
    p.ocupante = nullptr;
    PublicaOferta();
    ReglaOcupacion(false);
}

void Habitaculo::EnlazaAnimadorOcupante(OcupanteHabitaculo* o) {
    if (!cargado || !o || !o->bicho || !o->bicho->animador) return;
    Animador* a = o->bicho->animador;
    if (!o->plaza || !o->plaza->pintada) a->RemoveEnganche();
    if (enganchaAvance) a->SetEnganchado(o->bicho, dueno);
}

// With valido at zero Entra refuses everyone and UpdatePosicion no longer changes the owner's
// side. Control bit 0x2000 stays until UpdatePosicion finds contadorC at zero.
void Habitaculo::SetAbandonado() {
    if (!cargado) return;
    valido = 0;
    abandonado = 1;
    dueno->flagsControl = (dueno->flagsControl & ~0x800u) | 0x2000u;
}

// Acts only for a German entity. Player entities without state bit 0x400000 are passed over, and
// if nobody is left to notify the compartment is not put on alert.
void Habitaculo::AvisaOcupantes(Bicho* b) {
    if (!cargado || b->bando != BANDO_ALEMAN) return;
    bool alguno = false;
    for (const auto& o : ocupantes) {
        if (EsJugador(o->bicho) && !(o->bicho->flagsEstado & 0x400000)) continue;
        o->bicho->NotifyEvento(kEventoAvisoHabitaculo, 0);
        alguno = true;
    }
    if (!alguno) return;
    alertado = 1;
    PublicaOferta();
    ReglaOcupacion(false);
}

// An exact comparison with the last stored place and angle, so the smallest change counts as
// movement.
bool Habitaculo::HasMovidoDueno() const {
    return dueno && (dueno->angulo != anguloDueno || dueno->pos[0] != posDueno[0] || dueno->pos[1] != posDueno[1] ||
                     dueno->pos[2] != posDueno[2]);
}

void Habitaculo::GuardaEstadoDueno() {
    if (!dueno) return;
    for (int i = 0; i < 3; i++) posDueno[i] = dueno->pos[i];
    anguloDueno = dueno->angulo;
}

// The floor's height under the owner is a*x + b*y + c. On a level floor at 10, an owner at 10.4 is
// on the ground and one at 10.6 is off it. Without a polygon it counts as off the ground.
bool Habitaculo::IsSeparadoDelSuelo() const {
    const PoligonoSuelo* p = dueno ? dueno->poligono : nullptr;
    if (!p) return true;
    return dueno->pos[2] - (p->a * dueno->pos[0] + p->b * dueno->pos[1] + p->c) > 0.5f;
}

// Withholds the offer while the owner moves or is off the ground. Since the new position is stored
// on each move, the offer returns at the earliest on the next call that finds the owner still.
void Habitaculo::UpdatePosicion() {
    if (!cargado) return;
    if (HasMovidoDueno()) {
        // The word is saved only on the first call; saving again while withheld would overwrite it
        // with the zero in flagsC.
        if (!ofertaRetenida) {
            ofertaGuardada = dueno->flagsC;
            dueno->flagsC = 0;
            ofertaRetenida = 1;
        }
        GuardaEstadoDueno();
    } else {
        bool separado = IsSeparadoDelSuelo();
        if (ofertaRetenida && (puedeSepararse || !separado)) {
            // Joined with OR so that bits set in flagsC in the meantime are kept.
            dueno->flagsC |= ofertaGuardada;
            ofertaGuardada = 0;
            ofertaRetenida = 0;
        } else if (!ofertaRetenida && separado && !puedeSepararse) {
            ofertaGuardada = dueno->flagsC;
            dueno->flagsC = 0;
            ofertaRetenida = 1;
        }
    }
    if (!obviaBandos) ReglaOcupacion(false);
    if (valido) {
        int32_t b = GetBando();
        if (b != dueno->bando) dueno->SetBando(b);
    }
    // The abandoned mark ends once the owner's contadorC has reached zero.
    if (abandonado && dueno->contadores && dueno->contadores->contadorC == 0) {
        abandonado = 0;
        dueno->flagsControl &= ~0x2000u;
    }
}

// Gives the side the owner should have. The original side wins when the compartment is empty,
// ignores sides or is driven by someone who is not a player entity; after that, any player aboard
// makes it allied.
int32_t Habitaculo::GetBando() {
    if (!cargado || !(capacidades & 0x3)) return dueno ? dueno->bando : BANDO_NEUTRAL;
    bool conductorAjeno =
        numPlazas && plazas[0].conduciendo && plazas[0].ocupante && !EsJugador(plazas[0].ocupante->bicho);
    if (obviaBandos || ocupantes.empty() || conductorAjeno) return dueno->bandoOriginal;
    if (GetNumJugador() > 0) {
        bando = BANDO_ALIADO;
        return BANDO_ALIADO;
    }
    return dueno->bando;
}

// Opens a walk over the occupants. While bloqueos is above zero OcupaPlaza and AddReserva refuse,
// so the lists do not grow under the cursor. Each call needs its EndOcupantes; calls may nest, but
// they share one cursor, which restarts here.
void Habitaculo::BeginOcupantes() {
    cursor = 0;
    bloqueos++;
}

// Null marks the end of the walk.
OcupanteHabitaculo* Habitaculo::GetOcupanteActual() const {
    return cursor < ocupantes.size() ? ocupantes[cursor].get() : nullptr;
}

// Clears the current place and hands the record over to the caller, who now owns it. The cursor is
// not moved because the next occupant slides into its slot: of three, removing the one at index 1
// leaves the third at index 1.
std::unique_ptr<OcupanteHabitaculo> Habitaculo::LiberaPlazaActual() {
    if (cursor >= ocupantes.size()) return nullptr;
    OcupanteHabitaculo* o = ocupantes[cursor].get();
    if (PlazaHabitaculo* p = o->plaza) {
        p->marca = p->ocupada = p->conduciendo = 0;
        p->numReservas = 0;
        p->ocupante = nullptr;
    }
    std::unique_ptr<OcupanteHabitaculo> r = std::move(ocupantes[cursor]);
    ocupantes.erase(ocupantes.begin() + static_cast<std::ptrdiff_t>(cursor));
    if (ocupantes.empty()) alertado = 0;
    return r;
}

// The check keeps an unmatched call from taking the lock count below zero.
void Habitaculo::EndOcupantes() {
    if (bloqueos > 0) bloqueos--;
}

// True when some occupant is allied or controlled and its character has bit 0x1000000 in
// opcionesPaso. A null or unloaded compartment gives false.
bool HasOcupanteAliado(const Habitaculo* h) {
    if (!h || !h->cargado) return false;
    for (const auto& o : h->ocupantes) {
        const Bicho* b = o->bicho;
        if (b->IsAliadoOrControlado() && b->personaje && (b->personaje->opcionesPaso & 0x1000000u)) return true;
    }
    return false;
}
