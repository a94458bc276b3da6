// The flamethrower: orders, the per-tick steps with the burn, the flame entity, the end, the
// interface bits and the saved block.
#include "Juego/AccionesUsuario/AULanzallamas.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace {

// Runs a flamethrower from draw to holster, with a separate flame entity that is built from
// generated text and moved along with its bearer. OnEvento turns orders into state changes or into
// the flags disparoPendiente and enfundarDespues, which hold a request until the current animation
// or burn allows it. Update advances the states and then, while ardiendo is set, burns one unit of
// fuel per call. Burning is separate from estado, so the flame can be lit while the unit is ready
// or aiming. The flame entity is made at the first ignition and reused; putting it out only takes
// it off a world list.
enum UsoLlamas : int32_t { DESENFUNDAR_LLAMAS = 0, DISPARAR_LLAMAS = 1, PARAR_LLAMAS = 2, ENFUNDAR_LLAMAS = 3 };

// Per use: at a window, low posture, otherwise.
int32_t IdAnimLlamas(int32_t uso, int32_t situacion) {
    // The names are looked up once, on the first call. Rows follow UsoLlamas and columns the
    // situation, so use 2 in situation 1 gives "DESENF_LANZALL_EN_TIERRA_F"; reordering either
    // side breaks the match.
    static const int32_t ids[4][3] = {
        {FindIdAnimacion("VENTANA_DESENF_LANZALL"), FindIdAnimacion("DESENF_LANZALL_EN_TIERRA"),
         FindIdAnimacion("DESENFUNDAR_LANZALLAMAS")},
        {FindIdAnimacion("VENTANA_DISP_LANZALL"), FindIdAnimacion("DISP_LANZALL_EN_TIERRA"),
         FindIdAnimacion("DISPARAR_LANZALLAMAS")},
        {FindIdAnimacion("VENTANA_DESENF_LANZALL_F"), FindIdAnimacion("DESENF_LANZALL_EN_TIERRA_F"),
         FindIdAnimacion("DESENFUNDAR_LANZALLAMAS_F")},
        {FindIdAnimacion("VENTANA_ENF_LANZALL"), FindIdAnimacion("ENF_LANZALL_EN_TIERRA"),
         FindIdAnimacion("ENFUNDAR_LANZALLAMAS")},
    };
    return ids[uso][situacion];
}

constexpr int32_t kPosturaTumbadoLlamas = 2, kPosturaAgachadoLlamas = 5;
constexpr int32_t kPalabraObjetosLlamas = 11, kPalabraSituacionLlamas = 20, kPalabraLlamaLlamas = 52;
constexpr uint32_t kBitLanzallamasLlamas = 0x400000, kBitActivoLlamas = 0x20000, kBitDesenfundandoLlamas = 0x8000,
                   kBitEnfundandoLlamas = 0x10000;

// std::to_chars ignores the locale, so the decimal mark is a point: 1.5 becomes "1.500000". The
// buffer holds the largest finite float, which has 39 digits before the point.
std::string NumeroLlamas(float v) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0.000000");
}

// Reads back as one bare word: letters, digits and '_' only.
bool PalabraSimpleLlamas(const std::string& t) {
    if (t.empty()) return false;
    for (const char c : t)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// A value as the parser reads it back: bare when it can be, else quoted without the characters a
// quoted value cannot hold.
std::string ValorLlamas(const std::string& t) {
    if (PalabraSimpleLlamas(t)) return t;
    std::string q = "\"";
    // Characters that would close or break the quoted value become '_', so a"b is written as
    // "a_b". An empty text comes out as a pair of quotes.
    for (const char c : t) q += c == '"' || c == '\r' || c == '\n' ? '_' : c;
    return q + "\"";
}

} // namespace

// The base is a rectangle that starts at the owner's point and runs along x, centred on y: width 3
// and length 10 give corners (0,-1.5), (0,1.5), (10,1.5) and (10,-1.5). The position is left at
// zero because ColocaLlama moves the entity afterwards. Only the token is cut to kLargoToken; the
// owner's name is written in full.
std::string AULanzallamas::TextoLlama(const char* dueno, float ancho, float largo, float alto) {
    const std::string nombre = dueno ? dueno : "";
    const std::string token = nombre.substr(0, kLargoToken) + "_L";
    const std::string h = NumeroLlamas(ancho * 0.5f), mh = NumeroLlamas(-ancho * 0.5f), l = NumeroLlamas(largo);
    std::string t =
        "[  .TOKEN " + ValorLlamas(token) + "  .POS [ .XYZ ( 0 0 0 ) .ESC EXTERIOR ]  .VOLCOLISION ( Poligono  [ ";
    t += ".VERTICES (  (     0.000000   " + mh + "        )  (     0.000000   " + h + "        )  (   " + l +
         "           " + h + "        )  (   " + l + "           " + mh + "        ) )  .ALTURA " + NumeroLlamas(alto) +
         " ] ) .COMPORTAMIENTO ( ComporLlama [ .LANZALLAMAS_DUENO " + ValorLlamas(nombre) + " ] )  ] ";
    return t;
}

// Only forgets the pointers and the loop handle; stopping the sound and unlisting the flame is the
// work of Extingue. -1 means no loop.
void AULanzallamas::Limpia() {
    estado = REPOSO;
    objetoLanzallamas = llama = nullptr;
    enfundarDespues = disparoPendiente = ardiendo = 0;
    sonidoLlama = -1;
    contador = 0;
}

int AULanzallamas::Init(NodoMsb* definicion) {
    Limpia();
    // Fills the static table now rather than at the first draw.
    IdAnimLlamas(DESENFUNDAR_LLAMAS, 0);
    return AccionUsuario::Init(definicion);
}

void AULanzallamas::Anima(int32_t uso) {
    if (!bicho || !compor) return;
    int32_t situacion = 2;
    const int32_t postura = bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    // A window wins over posture, so a unit lying at a window still uses column 0.
    if (bicho->ventana)
        situacion = 0;
    else if (postura == kPosturaAgachadoLlamas || postura == kPosturaTumbadoLlamas)
        situacion = 1;
    const int32_t a = IdAnimLlamas(uso, situacion);
    compor->StartAnim(a);
    if (bicho->dummy) bicho->dummy->SetAnimacion(a, -1.0f);
}

// Word 0 of the item's data is the fuel left; no item or no data counts as empty.
int32_t AULanzallamas::Combustible() const {
    return objetoLanzallamas && objetoLanzallamas->datosTipo ? objetoLanzallamas->datosTipo->palabras[0] : 0;
}

// Works only from REPOSO and only with the item carried. The item stays marked with 1 until
// Terminar sets the mark back to 0.
void AULanzallamas::Desenfunda() {
    if (estado != REPOSO || !bicho || !compor || !bicho->contenido) return;
    objetoLanzallamas = bicho->contenido->FindTipo(TPB_LANZALLAMAS);
    if (!objetoLanzallamas) return;
    compor->SetAccionEnCurso(1);
    FindContenidoMarca(bicho, TPB_LANZALLAMAS, 1);
    Anima(DESENFUNDAR_LLAMAS);
    MarcaOrdenAceptada(bicho, 2);
    estado = DESENFUNDANDO;
}

void AULanzallamas::PideDisparo() {
    compor->SetAccionEnCurso(1);
    // The flame is still lit while PARANDO, so going back to PREPARADO cancels the stop without
    // lighting it again.
    if (estado == PARANDO) {
        estado = PREPARADO;
        return;
    }
    if (estado == REPOSO) {
        Desenfunda();
        // Kept until the draw animation ends, when Update asks for the shot again.
        disparoPendiente = 1;
        return;
    }
    if (objetoLanzallamas && !ardiendo) Enciende();
}

bool AULanzallamas::CreaLlama() {
    if (!g_Mundo || !g_ParserMsb || !objetoLanzallamas || !objetoLanzallamas->datosTipo) return false;
    const int32_t* w = objetoLanzallamas->datosTipo->palabras;
    // Words 2, 3 and 4 hold the bits of floats, the width, length and height of the flame, hence
    // the bit_cast instead of a conversion.
    const std::string texto = TextoLlama(bicho->GetNombreToken(), std::bit_cast<float>(w[2]),
                                         std::bit_cast<float>(w[3]), std::bit_cast<float>(w[4]));
    DocumentoMsb* doc = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
    if (!doc) return false;
    auto* b = doc->GetRaiz() ? new (std::nothrow) Bicho : nullptr;
    // A nonzero Load is a failure: the new entity is deleted, the document freed and llama left
    // null. Every path that parsed a document frees it.
    if (!b || b->Load(doc->GetRaiz())) {
        delete b;
        g_ParserMsb->FreeDocumento(doc);
        return false;
    }
    b->Activa();
    g_Mundo->AddBicho(b);
    g_ParserMsb->FreeDocumento(doc);
    llama = b;
    return true;
}

// At a window the flame follows the dummy rather than the character. The parameter matters only
// there: it picks the scenario of the dummy's polygon, or else the window's value.
void AULanzallamas::ColocaLlama(bool escenarioDelSuelo) {
    if (!llama || !bicho) return;
    Dummy* d = bicho->dummy;
    if (bicho->ventana && d) {
        const float p[3] = {d->pos[0], d->pos[1], d->pos[2]};
        const int32_t escenario = escenarioDelSuelo ? GetEscenarioPoligono(d->poligono) : bicho->GetValorVentana();
        llama->Teleporta(p, d->angulo + d->sesgo, escenario, d->poligono, 1);
        return;
    }
    const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    llama->Teleporta(p, bicho->angulo, bicho->escenario, bicho->poligono, 1);
}

void AULanzallamas::Enciende() {
    Anima(DISPARAR_LLAMAS);
    // The firing animation has already started, so an empty weapon makes the gesture without a
    // flame.
    if (Combustible() <= 0) return;
    ardiendo = 1;
    // An entity left from an earlier burst is used again; if none can be made, ardiendo is taken
    // back so that Arde never runs without a flame.
    if (!llama && !CreaLlama()) {
        ardiendo = 0;
        return;
    }
    ColocaLlama(false);
    if (g_Mundo) g_Mundo->AddBichoAListas(llama, kListaLlama);
    sonidoLlama = PlaySonidoLoopEscenarioSimple(ClaveSonido("LLA1"), bicho->escenario, kVolumenSonido, 0.0f);
}

void AULanzallamas::Arde() {
    // Fuel above 0 also proves that the item and its data exist, so the words can be used below
    // without another test, and the count cannot drop under 0.
    if (Combustible() <= 0) {
        Apaga();
        return;
    }
    contador++;
    ColocaLlama(true);
    int32_t* w = objetoLanzallamas->datosTipo->palabras;
    // An invulnerable game refills the fuel from word 1 on each burning tick instead of spending
    // it.
    if (GetEstadoPartida().invulnerable)
        w[0] = w[1];
    else
        w[0]--;
}

void AULanzallamas::Extingue() {
    if (sonidoLlama != -1) StopSonidoLoop(sonidoLlama);
    sonidoLlama = -1;
    if (bicho) PlaySonidoEscenarioSimple(ClaveSonido("LLA2"), bicho->escenario, kVolumenSonido, 0.0f);
    if (llama && g_Mundo) g_Mundo->QuitaBichoDeListas(llama, kListaLlama);
}

void AULanzallamas::Apaga() {
    if (compor) compor->SetAccionEnCurso(1);
    // Without a burning flame nothing changes, estado included.
    if (!objetoLanzallamas || !ardiendo) return;
    Extingue();
    Anima(PARAR_LLAMAS);
    ardiendo = 0;
    estado = PREPARADO;
}

void AULanzallamas::Enfunda() {
    // Neither the draw nor the minimum burn may be cut short, so the request is stored and Update
    // carries it out.
    if (estado == DESENFUNDANDO || estado == PARANDO) {
        enfundarDespues = 1;
        return;
    }
    if (estado != PREPARADO && estado != APUNTANDO) return;
    Anima(ENFUNDAR_LLAMAS);
    if (ardiendo) Extingue();
    ardiendo = 0;
    estado = ENFUNDANDO;
}

bool AULanzallamas::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_APUNTA_A_DIRECCION:
        case V_DISPARA_A_BICHO_RAW:
        case V_DISPARA_A_POSICION_RAW:
        case V_DISPARA_LANZALLAMAS:
        case V_DEJA_DISPARAR_LANZALLAMAS:
        case V_DESENFUNDA_LANZALLAMAS:
        case V_ENFUNDA_LANZALLAMAS: break;
        default: return false;
    }
    // Past the first switch the order belongs to this action, so it is answered true even when
    // nothing can be done with it.
    if (!bicho || !compor) return true;
    switch (o.tipo) {
        case V_DEJA_DISPARAR_LANZALLAMAS:
            // The flame does not go out here; PARANDO lets Update enforce the minimum burn. During
            // the draw only the waiting shot is dropped.
            if (ardiendo)
                estado = PARANDO;
            else if (estado == DESENFUNDANDO)
                disparoPendiente = 0;
            return true;
        case V_DESENFUNDA_LANZALLAMAS: Desenfunda(); return true;
        case V_ENFUNDA_LANZALLAMAS: Enfunda(); return true;
        case V_APUNTA_A_DIRECCION: {
            compor->SetAccionEnCurso(1);
            if (estado != DESENFUNDANDO && estado != PREPARADO && estado != APUNTANDO) return true;
            const PosMundo p{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
            if (!p.poligono) return true;
            const int32_t escenario = EscenarioDePoligono(p.poligono);
            const Dummy* d = bicho->dummy;
            // The unit turns only towards points in its own scenario or in that of its active
            // dummy, as when the two differ.
            const bool propio = escenario == bicho->escenario || (d && (d->flags & Dummy::FL_DUMMY_ACTIVO) &&
                                                                  escenario == EscenarioDePoligono(d->poligono));
            if (!propio) return true;
            compor->GirarHaciaPos(p);
            // The draw must keep its state, or Update would miss the end of its animation.
            if (estado != DESENFUNDANDO) estado = APUNTANDO;
            return true;
        }
        // The three firing orders end here and their target is not read: the flame goes where the
        // unit or its dummy faces.
        default: PideDisparo(); return true;
    }
}

int AULanzallamas::Update() {
    LimpiaMarca();
    if (!bicho || !compor) return 0;
    switch (estado) {
        case DESENFUNDANDO:
            if (compor->GetEstadoAnim() != ReproductorAnim::TERMINADA) break;
            // Tested before the waiting shot, so when both were asked for during the draw the
            // holster wins.
            if (enfundarDespues) {
                Anima(ENFUNDAR_LLAMAS);
                estado = ENFUNDANDO;
                enfundarDespues = 0;
                break;
            }
            estado = PREPARADO;
            compor->armaPreparada = 0;
            if (disparoPendiente) {
                disparoPendiente = 0;
                PideDisparo();
            }
            break;
        case APUNTANDO:
            if (compor->GetEstadoMovimiento() != 1) estado = PREPARADO;
            break;
        case ENFUNDANDO:
            if (compor->GetEstadoAnim() != ReproductorAnim::TERMINADA) break;
            compor->armaPreparada = 1;
            Terminar(TERMINA_PROPIA);
            return 0;
        case PARANDO:
            // Arde also adds one per tick, so the counter rises by two per Update here. It already
            // holds the ticks burned before the stop order, and a flame past kMinimoArdiendo goes
            // out at once.
            if (++contador <= kMinimoArdiendo) break;
            Apaga();
            contador = 0;
            // Apaga has just set PREPARADO, a state from which Enfunda can start.
            if (enfundarDespues) Enfunda();
            break;
        default: break;
    }
    // Runs after the states, so a flame put out above spends no more fuel in this tick.
    if (ardiendo) Arde();
    return 0;
}

void AULanzallamas::Terminar(int32_t razon) {
    // An end by order is gradual: it starts or books the holster and returns with the action still
    // active. Update calls again with TERMINA_PROPIA when the animation is over, and that call
    // does the cleanup below.
    if (razon == TERMINA_ORDEN) {
        if (estado == DESENFUNDANDO) {
            enfundarDespues = 1;
            return;
        }
        if (estado != ENFUNDANDO) {
            Enfunda();
            return;
        }
        if (compor && compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) return;
    }
    if (bicho) FindContenidoMarca(bicho, TPB_LANZALLAMAS, 0);
    // On death the animation is left running.
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    estado = REPOSO;
    enfundarDespues = ardiendo = disparoPendiente = 0;
    if (compor) compor->SetAccionEnCurso(0);
    Extingue();
}

void AULanzallamas::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // Looked up in the contents because objetoLanzallamas is set only by a draw or a load, while
    // the bit must show for any carried flamethrower with fuel.
    const Bicho* item = bicho && bicho->contenido ? bicho->contenido->FindTipo(TPB_LANZALLAMAS) : nullptr;
    if (item && item->datosTipo && item->datosTipo->palabras[0] > 0)
        e.SetPalabra(kPalabraObjetosLlamas, e.GetPalabra(kPalabraObjetosLlamas) | kBitLanzallamasLlamas);
    uint32_t bits = 0;
    if (estado != REPOSO) bits |= kBitActivoLlamas;
    if (estado == DESENFUNDANDO) bits |= kBitDesenfundandoLlamas;
    if (estado == ENFUNDANDO) bits |= kBitEnfundandoLlamas;
    if (bits) e.SetPalabra(kPalabraSituacionLlamas, e.GetPalabra(kPalabraSituacionLlamas) | bits);
    // Replaces the low byte alone; the upper 24 bits of the word are kept.
    e.SetPalabra(kPalabraLlamaLlamas, (e.GetPalabra(kPalabraLlamaLlamas) & ~0xffu) | ardiendo);
}

int AULanzallamas::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // Everything passes through locals, so a load changes the fields only after the whole block
    // has been checked.
    int32_t e = estado, sonido = sonidoLlama, n = contador;
    Bicho* item = objetoLanzallamas;
    Bicho* fuego = llama;
    uint8_t despues = enfundarDespues, pendiente = disparoPendiente, arde = ardiendo;
    s->SerializaInt32(grabar, e);
    int fallo = s->HayError() ? 1 : SerializaRefBichoExistente(grabar, item, s);
    if (!fallo) fallo = SerializaRefBichoExistente(grabar, fuego, s);
    if (!fallo) {
        s->SerializaUint8(grabar, despues);
        s->SerializaUint8(grabar, pendiente);
        s->SerializaUint8(grabar, arde);
        s->SerializaInt32(grabar, sonido);
        s->SerializaInt32(grabar, n);
    }
    // A burning state needs both references, since Arde moves the flame and spends the item's
    // fuel.
    if (fallo || s->HayError() || e < REPOSO || e > PARANDO || despues > 1 || pendiente > 1 || arde > 1 || n < 0 ||
        (arde && (!item || !fuego))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    objetoLanzallamas = item;
    llama = fuego;
    enfundarDespues = despues;
    disparoPendiente = pendiente;
    ardiendo = arde;
    // The restored sounds hold the saved loop; without it the flame starts one after the load.
    sonidoLlama = ExisteSonidoLoop(sonido) ? sonido : -1;
    contador = n;
    return 0;
}

void AULanzallamas::PostCargaPartida() {
    // A loop that survived the load keeps its handle and is not started twice.
    if (ardiendo && bicho && sonidoLlama == -1)
        sonidoLlama = PlaySonidoLoopEscenarioSimple(ClaveSonido("LLA1"), bicho->escenario, kVolumenSonido, 0.0f);
}
