// The crewed tank's outside: publishing, refusals, boarding, the occupants' side and the enter
// offer, hits, the lid ramp and the saved block.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Comportamientos/ComporAsientoArtillero.h"
#include "Juego/Comportamientos/ComporAsientoConductor.h"
#include "Juego/Comportamientos/ComporEscotilla.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"
#include "Juego/Comportamientos/ComporVehiculo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using CIV = ComporInteriorVehiculo;

// Records the events an occupant receives.
class OyenteInterior : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        eventos.push_back(evento);
        // A hit carries a MensajeImpacto behind the parameter, so it is read only for EV_IMPACTO
        // and only when it is not null. The other events are just logged by number.
        if (evento == CIV::EV_IMPACTO && parametro) {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            // Copies the damage mode out at once, because the message and its template belong to
            // the sender and may live on its stack. A hit without a template leaves -1, the same
            // value as before any hit.
            modo = m->plantilla ? m->plantilla->datos.modoDano : -1;
        }
    }
    std::vector<int32_t> eventos;
    int32_t modo = -1;
};

// Fixture with one tank, an allied and a German character and one seat entity, all registered in a
// private world. Tests build the tank's behaviour with Crea and then drive it by hand through
// messages and Update calls, so each tick is explicit.
class Interiores : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        // Keeps the global world so TearDown can put it back. The switch comes before
        // RegistraBichos so that the entities are set up with the test's own world in place.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&tanque, &aliado, &enemigo, &asiento});
        tanque.vida = 100;
        aliado.bando = BANDO_ALIADO;
        enemigo.bando = BANDO_ALEMAN;
        // The characters get recorders as their behaviour, so what the tank, the seats or the
        // hatch tell them can be checked as an ordered list of event numbers.
        aliado.compor = &oyenteA, enemigo.compor = &oyenteE;
    }
    void TearDown() override {
        // The seats go before the tank's behaviour because they hold raw pointers into it: the
        // driver keeps its state manager and the gunner its published data. The reverse order
        // would leave them pointing at freed memory.
        conductor.reset(), artillero.reset();
        c.reset();
        tanque.motor = nullptr;
        // Both pointers lead into the behaviour just released by c.reset(), so they are cleared
        // before VaciaBichos handles the entities.
        tanque.compor = nullptr, tanque.datosTipo = nullptr;
        aliado.compor = enemigo.compor = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        ruidos.QuitaTodos();
        // Invulnerability lives in the global game state, outside this fixture. It is cleared here
        // too, so a test that stops halfway through a case cannot leak it into the next one.
        GetEstadoPartida().invulnerable = false;
        EntornoSndFis::TearDown();
    }
    // Wraps the text in brackets, so callers pass only the fields inside the block. The document
    // is kept in documentos because the returned root belongs to it and must outlive the Init that
    // reads it. Returns null when the text does not parse.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    // Builds the tank's behaviour, attaches it to tanque and runs one Update, which is what links
    // it and leaves it LISTO. A failed ASSERT here only leaves this helper, not the calling test,
    // and that is also why it must return void.
    void Crea(int32_t maximo) {
        c = std::make_unique<CIV>();
        ASSERT_EQ(c->Init(const_cast<NodoMsb*>(
                      Nodo(".MAX_PASAJEROS " + std::to_string(maximo) +
                           " .POS_DESTINO [ .XYZ ( 10 20 0 ) .ANG 90 ] .VELOCIDAD_NORMAL 3 "
                           ".GESTOR_ESTADOS_VEHICULO [ .TIPO TANQUE .FLI_LOGICO VVEH .FLI_ST_ARRANCAR TKAR "
                           ".FLI_ST_RALENTI TKPD .FLI_ST_MOVIENDOSE TKMO .FLI_ST_MOVIENDOSERAPIDO TKMO "
                           ".FLI_ST_APAGANDO TKPN .FLI_ST_EXTRA_GIRATORRETA TORR .FLI_ST_EXTRA_INCLINACANION MEC1 ] "
                           ".TORRETA [ .GIROVEL 10 .GIROACEL 10 ] .GESTOR_ANIMACIONES [ .TIPO TANQUE_PANZER ]"))),
                  0);
        c->SetBicho(&tanque);
        tanque.compor = c.get();
        c->Update();
    }
    // Asks to enter; the answer word.
    int32_t Pide(Bicho* b) {
        // The answer starts at -1, which neither outcome uses: 0 means accepted and 1 refused. A
        // -1 in a failure therefore means that nobody answered. The request can sit on the stack
        // because the answer is read as soon as Mensaje returns.
        PeticionInterior p{b, -1};
        c->Mensaje(CIV::EV_ENTRA, reinterpret_cast<intptr_t>(&p));
        return p.respuesta;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) c->Update();
    }
    // Boards the character to the end; the ticks it took.
    int Embarca(Bicho* b) {
        // A refusal gives -1 and an accepted boarding the number of ticks, so
        // ASSERT_GT(Embarca(b), 0) catches both a refusal and a boarding that never started. The
        // loop stops at 100 ticks, so a boarding that hangs ends the helper instead of blocking
        // the run.
        if (Pide(b) != 0) return -1;
        int n = 0;
        while (c->estado == CIV::EMBARCANDO && n < 100) c->Update(), n++;
        return n;
    }
    // The offer counts only when both bits are set, each in its own flag word of the entity. A
    // false result therefore says that at least one is clear, not that both are.
    bool OfreceEntrar() const { return (tanque.flagsA & CIV::kBitEntraA) && (tanque.flagsC & CIV::kBitEntraC); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    // Seats and hatches find their tank by this name, so the tokens in their texts must match it
    // exactly as TANQUE2.
    Bicho tanque{"TANQUE2"};
    Bicho aliado{"ALIADO1"};
    Bicho enemigo{"SOLDADO1"};
    OyenteInterior oyenteA, oyenteE;
    std::unique_ptr<CIV> c;
    Bicho asiento{"ASIENTO1"};
    Motor motor;
    std::unique_ptr<ComporAsientoConductor> conductor;
    std::unique_ptr<ComporAsientoArtillero> artillero;

    // A seat of the tank (or of the token given), linked once the tank has ticked.
    template <class T> void CreaAsiento(std::unique_ptr<T>& a, const char* clave, const char* token = "TANQUE2") {
        // Assigning a new seat destroys the one held before, which lets a loop reuse the same
        // pointer. The seat is not linked yet: the test must call Update on it, and the link
        // succeeds only once the tank has published its data.
        a = std::make_unique<T>();
        ASSERT_EQ(a->Init(const_cast<NodoMsb*>(Nodo(std::string(".") + clave + " " + token))), 0);
        ASSERT_EQ(a->SetBicho(&asiento), 0);
    }
    // Sits the character: no motor and no seat animation, so at once.
    template <class T> void Sienta(T& a, Bicho* b) {
        PeticionInterior p{b, -1};
        a.Mensaje(ComporAsientoInterior::EV_SIENTA, reinterpret_cast<intptr_t>(&p));
        ASSERT_EQ(p.respuesta, 0);
        // The request is only accepted by the message; the seat becomes OCUPADO on this Update.
        a.Update();
        ASSERT_EQ(a.estado, ComporAsientoInterior::OCUPADO);
    }
};

// Packs raw bytes into a well-formed block and opens it for reading. Shortened or altered bytes
// thus still arrive in a valid wrapper, and the failure has to come from the Serializa that reads
// the contents. The memory file dies on return, so the reader has to have taken everything in
// during LoadBloque.
std::unique_ptr<StreamGrabacionLectura> LeeInterior(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

} // namespace

TEST_F(Interiores, PublicaSusGestoresYSinPlazasLoRechazaTodo) {
    Crea(0);
    EXPECT_EQ(c->estado, CIV::LISTO);
    EXPECT_EQ(tanque.tipo, CIV::kTipo);
    // The entity points at the behaviour's own data block, not at a copy. Seats reach the turret
    // and the state manager through this pointer, so its address matters as much as its contents.
    ASSERT_EQ(tanque.datosTipo, &c->GetDatos());
    const DatosInteriorVehiculo& pub = c->GetDatos();
    EXPECT_EQ(pub.estados, c->estados.get());
    EXPECT_EQ(pub.tanque, c->tanque.get());
    ASSERT_NE(pub.torreta, nullptr);
    EXPECT_EQ(pub.canion, c->canion.get());
    EXPECT_FLOAT_EQ(pub.velNormal, 3.0f);
    // The parsed text gives no fast speed, so 5.0 is supplied by the behaviour itself. The turning
    // speed below is 5 degrees with a full turn as 2^32: 4294967296 * 5 / 360 = 59652323.6, cut to
    // 59652323.
    EXPECT_FLOAT_EQ(pub.velRapida, 5.0f);
    EXPECT_EQ(pub.velGiro, 59652323u);
    EXPECT_EQ(c->tanque->torreta, pub.torreta);
    // The enter offer is made even with no room; every request is refused.
    EXPECT_TRUE(OfreceEntrar());
    EXPECT_EQ(Pide(&aliado), 1);
    EXPECT_EQ(c->estado, CIV::LISTO);
}

TEST_F(Interiores, SinGestorDeEstadosNadieEntra) {
    c = std::make_unique<CIV>();
    // Only the passenger count is given. Without a vehicle state manager block Init must fail and
    // leave the behaviour INUTIL.
    EXPECT_NE(c->Init(const_cast<NodoMsb*>(Nodo(".MAX_PASAJEROS 2"))), 0);
    EXPECT_EQ(c->estado, CIV::INUTIL);
}

TEST_F(Interiores, EmbarcaYQuedaEnElDestino) {
    Crea(2);
    // The character has to be in the list beforehand, or finding him absent after the request
    // would prove nothing. He leaves it on acceptance and is put back when the boarding ends.
    mundo.AddBichoAListas(&aliado, CIV::kListaPersonajes);
    ASSERT_EQ(Pide(&aliado), 0);
    EXPECT_EQ(c->estado, CIV::EMBARCANDO);
    EXPECT_FALSE(aliado.listasMundo & CIV::kListaPersonajes);
    // Busy: a second request waits its turn.
    EXPECT_EQ(Pide(&enemigo), 1);
    // The tank moves after the request was accepted. The character must turn up at x = 50, which
    // shows that his position is taken from the tank during the boarding ticks and not stored with
    // the request.
    tanque.pos[0] = 50;
    // One tick skipped, one to turn, then the climb of the character's frames.
    Ticks(2);
    EXPECT_FLOAT_EQ(aliado.pos[0], 50.0f);
    EXPECT_TRUE(c->rampa.activa);
    Ticks(2);
    EXPECT_EQ(c->estado, CIV::LISTO);
    // The final position is the destination of the text, ( 10 20 0 ) at 90 degrees, used as it
    // stands: the tank's x of 50 is not added.
    EXPECT_FLOAT_EQ(aliado.pos[0], 10.0f);
    EXPECT_FLOAT_EQ(aliado.pos[1], 20.0f);
    EXPECT_EQ(aliado.angulo, ComporVehiculo::GiroDeGrados(90));
    EXPECT_EQ(aliado.dentroDe, &tanque);
    EXPECT_TRUE(aliado.listasMundo & CIV::kListaPersonajes);
    EXPECT_FALSE(c->rampa.activa);
    EXPECT_EQ(oyenteA.eventos, std::vector<int32_t>{CIV::EV_DENTRO});
    ASSERT_EQ(c->GetOcupantes(), std::vector<Bicho*>{&aliado});
}

TEST_F(Interiores, ElBandoYLaOfertaSiguenALosOcupantes) {
    Crea(2);
    ASSERT_GT(Embarca(&enemigo), 0);
    // An occupant who is not allied still leaves the tank neutral and without the crewed marker.
    // Only an allied one gives it a side, and the German already inside does not prevent that.
    EXPECT_EQ(tanque.bando, BANDO_NEUTRAL);
    EXPECT_EQ(tanque.GetBitsTipo(), 0u);
    EXPECT_TRUE(OfreceEntrar());
    ASSERT_GT(Embarca(&aliado), 0);
    EXPECT_EQ(tanque.bando, BANDO_ALIADO);
    EXPECT_EQ(tanque.GetBitsTipo(), CIV::kMarcaTripulada);
    // Full: no more offer, and a request is refused.
    EXPECT_FALSE(OfreceEntrar());
    EXPECT_EQ(Pide(&aliado), 1);
    // The allied character got out to another scenario: noticed on the next tick.
    aliado.escenario = 3;
    Ticks(1);
    EXPECT_EQ(c->GetOcupantes(), std::vector<Bicho*>{&enemigo});
    EXPECT_EQ(aliado.dentroDe, nullptr);
    EXPECT_EQ(tanque.bando, BANDO_NEUTRAL);
    EXPECT_EQ(tanque.GetBitsTipo(), 0u);
    EXPECT_TRUE(OfreceEntrar());
    // A character out of action is taken off the list too.
    enemigo.flagsEstado |= 0x1;
    Ticks(1);
    EXPECT_TRUE(c->GetOcupantes().empty());
    EXPECT_EQ(c->numOcupantes, 0);
}

// Each row starts with 100 life and gives the damage mode, the amount, the life expected
// afterwards, the invulnerability setting, the tank's side and whether the tank is destroyed.
// Subtracting 30 leaves 70 and a working tank; subtracting 100 reaches 0 and destroys it. The half
// mode leaves the life at 100, and the two killing modes ignore the amount.
TEST_F(Interiores, ImpactosPorClaseDeDano) {
    struct Caso {
        int32_t modo, cantidad, vida;
        bool invulnerable;
        int32_t bando;
        bool destruido;
    };
    const Caso casos[] = {
        {DANO_RESTA, 30, 70, false, BANDO_NEUTRAL, false},
        {DANO_RESTA, 100, 0, false, BANDO_NEUTRAL, true},
        {DANO_MITAD, 100, 100, false, BANDO_NEUTRAL, false},
        {DANO_MATA, 0, 0, false, BANDO_NEUTRAL, true},
        {DANO_MATA_B, 0, 0, false, BANDO_NEUTRAL, true},
        // Invulnerability spares an allied tank only.
        {DANO_MATA, 0, 100, true, BANDO_ALIADO, false},
        {DANO_MATA, 0, 0, true, BANDO_NEUTRAL, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modo * 10 + k.bando);
        tanque.vida = 100;
        Crea(2);
        ASSERT_GT(Embarca(&enemigo), 0);
        oyenteE.eventos.clear();
        // Set after boarding, because taking in the German makes the tank neutral and would
        // overwrite the side the row asks for.
        tanque.bando = k.bando;
        GetEstadoPartida().invulnerable = k.invulnerable;
        PlantillaOrden plantilla;
        plantilla.datos.modoDano = k.modo;
        plantilla.datos.cantidad = k.cantidad;
        MensajeImpacto m;
        m.plantilla = &plantilla;
        c->Mensaje(CIV::EV_IMPACTO, reinterpret_cast<intptr_t>(&m));
        EXPECT_EQ(tanque.vida, k.vida);
        EXPECT_EQ(c->estado == CIV::INUTIL, k.destruido);
        EXPECT_EQ(tanque.GetBitsTipo() == CIV::kMarcaDestruida, k.destruido);
        // Occupants hear nothing of a hit the tank survives. When it is destroyed they get exactly
        // one hit of their own.
        EXPECT_EQ(oyenteE.eventos, k.destruido ? std::vector<int32_t>{CIV::EV_IMPACTO} : std::vector<int32_t>{});
        if (k.destruido) {
            // The occupants' hit carries the mode of template row 10, whatever template struck the
            // tank. Passing the original template on would fail here.
            EXPECT_EQ(oyenteE.modo, GetFilaPlantillaOrden(10).modoDano);
            EXPECT_EQ(Pide(&aliado), 1);
        }
        GetEstadoPartida().invulnerable = false;
        c.reset();
        // The German boarded the behaviour just released, so his link to the tank is cleared by
        // hand; the next row boards him again.
        enemigo.dentroDe = nullptr;
    }
}

TEST_F(Interiores, TapaSinMarcasAbreMantieneYCierraEnTresFrames) {
    RampaTapa r;
    // Second argument 0: no animation marks to time the lid with. The ramp then runs its own short
    // course: open at -1 for two steps, then 0 for two, the last of which ends it. The limit of 10
    // steps keeps a ramp that never ends from looping.
    r.Prepara(&aliado, 0);
    std::vector<float> valores;
    while (r.activa && valores.size() < 10) r.Paso(&tanque), valores.push_back(r.valor);
    EXPECT_EQ(valores, (std::vector<float>{-1.0f, -1.0f, 0.0f, 0.0f}));
}

TEST_F(Interiores, GuardaYCargaConSusOcupantes) {
    Crea(3);
    ASSERT_GT(Embarca(&aliado), 0);
    ASSERT_EQ(Pide(&enemigo), 0);
    // Stops halfway on purpose: boarding took four ticks in the test above, so after two the ramp
    // is running. The block then holds a seated ally, a German still climbing and a live ramp, and
    // all three must survive the load.
    Ticks(2);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    // The marker comes back with the entity's own block: the interior's load leaves it alone.
    tanque.SetBitsTipo(CIV::kMarcaAbandonada);
    CIV otro;
    ASSERT_EQ(otro.Serializa(0, LeeInterior(a).get()), 0);
    EXPECT_EQ(otro.GetBicho(), &tanque);
    EXPECT_EQ(otro.estado, CIV::EMBARCANDO);
    EXPECT_EQ(otro.embarcando, &enemigo);
    EXPECT_EQ(otro.GetOcupantes(), std::vector<Bicho*>{&aliado});
    EXPECT_EQ(otro.numAliados, 1);
    EXPECT_EQ(tanque.GetBitsTipo(), CIV::kMarcaAbandonada);
    EXPECT_EQ(tanque.datosTipo, &otro.GetDatos());
    ASSERT_NE(otro.tanque, nullptr);
    // The loaded tank controller must point at the turret loaded with it. A pointer to the turret
    // of c, which is still alive here, would go unnoticed until c was released.
    EXPECT_EQ(otro.tanque->torreta, otro.torreta.get());
    EXPECT_FLOAT_EQ(otro.GetDatos().velNormal, 3.0f);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    // Saving the loaded copy must give the same bytes, which catches a saved field that is skipped
    // on loading without having to compare each one.
    EXPECT_EQ(BytesEscritos(w2), a);
    otro.QuitaBicho();

    // Cut anywhere, the block fails and leaves the behaviour released.
    for (std::size_t n : {a.size() / 2, a.size() - 1}) {
        SCOPED_TRACE(n);
        CIV roto;
        EXPECT_EQ(roto.Serializa(0, LeeInterior(std::vector<uint8_t>(a.begin(), a.begin() + std::ptrdiff_t(n))).get()),
                  1);
        EXPECT_FALSE(roto.IsActivo());
    }
}

TEST_F(Interiores, AsientoEsperaAlTanqueYSinTanqueRechaza) {
    Crea(2);
    // Takes back what Crea published, so the tank looks as it does before its first tick. Setting
    // c back to SIN_ENLAZAR below makes its next Update publish again, and only then can the seat
    // link.
    tanque.tipo = 0, tanque.datosTipo = nullptr;
    CreaAsiento(conductor, "VEHICULO_QUE_CONDUCE");
    conductor->Update();
    // The tank has published nothing yet: the seat waits and refuses.
    EXPECT_EQ(conductor->estado, ComporAsientoInterior::SIN_ENLAZAR);
    PeticionInterior p{&aliado, -1};
    conductor->Mensaje(ComporAsientoInterior::EV_SIENTA, reinterpret_cast<intptr_t>(&p));
    EXPECT_EQ(p.respuesta, 1);
    c->estado = CIV::SIN_ENLAZAR;
    c->Update();
    conductor->Update();
    EXPECT_EQ(conductor->estado, ComporAsientoInterior::LIBRE);
    EXPECT_EQ(asiento.tipo, ComporAsientoConductor::kTipo);
    EXPECT_TRUE(asiento.flagsA & ComporAsientoConductor::kBitConductor);
    EXPECT_EQ(conductor->estados, c->estados.get());
    EXPECT_FLOAT_EQ(conductor->velNormal, 3.0f);

    // Neither token names a registered entity. Unlike a tank that has not ticked yet, this is
    // final: the seat goes to SIN_TANQUE instead of waiting in SIN_ENLAZAR.
    for (const char* token : {"NADIE", "\"\""}) {
        SCOPED_TRACE(token);
        CreaAsiento(artillero, "VEHICULO_DUENO", token);
        artillero->Update();
        EXPECT_EQ(artillero->estado, ComporAsientoInterior::SIN_TANQUE);
        PeticionInterior q{&aliado, -1};
        artillero->Mensaje(ComporAsientoInterior::EV_SIENTA, reinterpret_cast<intptr_t>(&q));
        EXPECT_EQ(q.respuesta, 1);
    }
}

TEST_F(Interiores, ConductorSeSientaConduceYSeLevanta) {
    Crea(2);
    tanque.motor = &motor;
    CreaAsiento(conductor, "VEHICULO_QUE_CONDUCE");
    conductor->Update();
    // Gives the seat a position of its own, so finding the character at x = 7 shows that he was
    // moved to the seat.
    asiento.pos[0] = 7;
    Sienta(*conductor, &aliado);
    EXPECT_EQ(oyenteA.eventos, std::vector<int32_t>{ComporAsientoInterior::EV_SENTADO});
    EXPECT_FLOAT_EQ(aliado.pos[0], 7.0f);
    EXPECT_FALSE(asiento.flagsA & ComporAsientoConductor::kBitConductor);
    // Sitting down is enough to start the engine; no key has been sent yet.
    EXPECT_EQ(c->estados->GetEstado(), GestorEstadosVehiculo::ST_ARRANCANDO);
    // The character holds the driver's seat (his panel then offers only getting out).
    EXPECT_EQ(aliado.asientoConductor, &asiento);
    EXPECT_EQ(aliado.asientoArtillero, nullptr);
    // Taken: another request is refused.
    PeticionInterior p{&enemigo, -1};
    conductor->Mensaje(ComporAsientoInterior::EV_SIENTA, reinterpret_cast<intptr_t>(&p));
    EXPECT_EQ(p.respuesta, 1);

    // Keys: the movement flags, and the engine state from starting.
    struct Caso {
        uint8_t t[6];
        int32_t flags;
        int32_t estado;
    };
    using GEV = GestorEstadosVehiculo;
    // Six key bytes, the movement flags expected and the resulting engine state. Byte 2 gives 0x1,
    // byte 1 gives 0x8 and byte 5 gives 0x40; bytes 0 and 3 together give 0x4 and 0x2. Byte 5
    // alone sets its flag but does not move the engine on; together with a movement key it selects
    // the fast state.
    const Caso casos[] = {
        {{0, 0, 0, 0, 0, 0}, 0, GEV::ST_ARRANCANDO},
        {{0, 0, 1, 0, 0, 0}, 0x1, GEV::ST_MOVIENDOSE},
        {{1, 0, 0, 1, 0, 1}, 0x4 | 0x2 | 0x40, GEV::ST_MOVIENDOSE_RAPIDO},
        {{0, 1, 0, 0, 0, 0}, 0x8, GEV::ST_MOVIENDOSE},
        {{0, 0, 0, 0, 0, 1}, 0x40, GEV::ST_ARRANCANDO},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.flags);
        c->estados->estado = GEV::ST_ARRANCANDO;
        // No row expects -1, so it shows whether the flags were written at all. Without it the
        // first row, which expects 0, could pass on a leftover value.
        motor.flagsDirectos = -1;
        conductor->Mensaje(ComporAsientoConductor::EV_TECLAS, reinterpret_cast<intptr_t>(k.t));
        EXPECT_EQ(motor.flagsDirectos, k.flags);
        EXPECT_EQ(c->estados->GetEstado(), k.estado);
    }
    // Byte 4 set: ignored.
    const uint8_t torreta[6] = {1, 0, 0, 0, 1, 0};
    motor.flagsDirectos = -1;
    conductor->Mensaje(ComporAsientoConductor::EV_TECLAS, reinterpret_cast<intptr_t>(torreta));
    EXPECT_EQ(motor.flagsDirectos, -1);

    // Stopping an idle engine does nothing; a fast drive ends in idling once the motor is done.
    c->estados->estado = GEV::ST_RALENTI;
    conductor->Mensaje(ComporAsientoConductor::EV_PARA, 0);
    EXPECT_EQ(c->estados->GetEstado(), GEV::ST_RALENTI);
    c->estados->estado = GEV::ST_MOVIENDOSE_RAPIDO;
    motor.estado = 2;
    // The driver's own Update notices that the motor has finished, here faked as state 2, and
    // brings the engine down to idling without any key message.
    conductor->Update();
    EXPECT_EQ(c->estados->GetEstado(), GEV::ST_RALENTI);

    conductor->Mensaje(ComporAsientoInterior::EV_LEVANTA, 0);
    EXPECT_EQ(conductor->estado, ComporAsientoInterior::LIBRE);
    EXPECT_EQ(conductor->sentado, nullptr);
    EXPECT_TRUE(asiento.flagsA & ComporAsientoConductor::kBitConductor);
    // Standing up must undo what sitting down did on both sides: the seat offers itself again and
    // the character no longer holds it.
    EXPECT_EQ(aliado.asientoConductor, nullptr);
}

TEST_F(Interiores, ArtilleroApuntaSoloSentadoYDisparaConLaTorretaQuieta) {
    Crea(2);
    CreaAsiento(artillero, "VEHICULO_DUENO");
    artillero->Update();
    ASSERT_EQ(artillero->estado, ComporAsientoInterior::LIBRE);
    // The tank stands at the origin, so this point lies straight along +Y, at 90 degrees or
    // 0x40000000. The first aim is sent with nobody seated and must leave no shot pending.
    const float p[3] = {0, 100, 0};
    artillero->Mensaje(ComporAsientoArtillero::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
    EXPECT_EQ(artillero->disparoPendiente, 0);
    Sienta(*artillero, &aliado);
    EXPECT_TRUE(oyenteA.eventos == std::vector<int32_t>{ComporAsientoInterior::EV_SENTADO});
    EXPECT_EQ(aliado.asientoArtillero, &asiento);
    EXPECT_EQ(aliado.asientoConductor, nullptr);
    artillero->Mensaje(ComporAsientoArtillero::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
    EXPECT_EQ(artillero->disparoPendiente, 1);
    EXPECT_EQ(c->torreta->GetModo(), ControlGiro::A_OBJETIVO);
    // The tank ticks first because it owns the turret: its Update turns it, and the gunner's
    // Update then sees the new angle and can release the pending shot. The limit of 100 turns a
    // turret that never settles into a failed check.
    for (int i = 0; i < 100 && artillero->disparoPendiente; i++) c->Update(), artillero->Update();
    EXPECT_EQ(artillero->disparoPendiente, 0);
    const uint32_t a = c->torreta->GetAngulo() - 0x40000000u;
    // Distance from 90 degrees, folded so that a small error to either side stays small: one unit
    // short wraps to 0xFFFFFFFF and folds back to 1. One degree is 2^32 / 360 = 11930464, so the
    // shot is allowed up to 2 degrees off.
    EXPECT_LT(a < 0x80000000u ? a : 0u - a, 11930464u * 2);

    // The saved block comes back the same.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(artillero->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ComporAsientoArtillero otro;
    ASSERT_EQ(otro.Serializa(0, LeeInterior(bytes).get()), 0);
    otro.PostCargaPartida();
    EXPECT_EQ(otro.sentado, &aliado);
    // The reloaded gunner must use the data block of the live tank behaviour, which is why this is
    // checked after PostCargaPartida.
    EXPECT_EQ(otro.datos, &c->GetDatos());
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    ComporAsientoArtillero roto;
    EXPECT_EQ(roto.Serializa(0, LeeInterior(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)).get()), 1);
}

TEST_F(Interiores, EscotillaSacaJuntoAlPuntoDeManejoMirandoAlTanque) {
    Crea(2);
    TipoAproximacion manejo;
    manejo.valido = 1;
    // The exit point is relative to the tank. Turned by its 90 degrees, (10, 0) becomes (0, 10);
    // added to (100, 50) this gives (100, 60) at height 5. To look back at the tank from there the
    // character faces -Y, which is 270 degrees or 0xC0000000.
    manejo.puntos.push_back(PuntoAproximacion{{10, 0, 5}, 0});
    tanque.aproximacion = &manejo;
    tanque.pos[0] = 100, tanque.pos[1] = 50;
    tanque.angulo = ComporVehiculo::GiroDeGrados(90);
    tanque.escenario = 1;
    ComporEscotilla esc;
    ASSERT_EQ(esc.Init(const_cast<NodoMsb*>(Nodo(".VEHICULO_DUENO TANQUE2"))), 0);
    ASSERT_EQ(esc.SetBicho(&asiento), 0);
    EXPECT_EQ(asiento.tipo, ComporEscotilla::kTipo);
    EXPECT_TRUE(asiento.flagsA & ComporEscotilla::kBitEscotilla);
    auto pide = [&](Bicho* b) {
        PeticionInterior p{b, -1};
        esc.Mensaje(ComporEscotilla::EV_SAL, reinterpret_cast<intptr_t>(&p));
        return p.respuesta;
    };
    // Not linked yet: refused.
    EXPECT_EQ(pide(&aliado), 1);
    esc.Update();
    ASSERT_EQ(esc.estado, ComporEscotilla::LISTO);
    EXPECT_EQ(esc.tanque, &tanque);

    ASSERT_EQ(pide(&aliado), 0);
    EXPECT_EQ(esc.estado, ComporEscotilla::SALIENDO);
    EXPECT_NEAR(aliado.pos[0], 100.0f, 1e-3f);
    EXPECT_NEAR(aliado.pos[1], 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(aliado.pos[2], 5.0f);
    EXPECT_EQ(aliado.escenario, 1);
    EXPECT_EQ(aliado.angulo, 0xC0000000u);
    // Busy while the character climbs out.
    EXPECT_EQ(pide(&enemigo), 1);
    EXPECT_TRUE(oyenteA.eventos.empty());
    // Without a climbing-out animation the next tick ends it.
    esc.Update();
    EXPECT_EQ(esc.estado, ComporEscotilla::LISTO);
    EXPECT_EQ(oyenteA.eventos, std::vector<int32_t>{ComporEscotilla::EV_FUERA});

    // A character that cannot be placed: answer 1, and the next tick still lets it go.
    enemigo.motor = &motor;
    EXPECT_EQ(pide(&enemigo), 1);
    // Here an answer of 1 does not mean that nothing happened: the hatch is busy and EV_FUERA
    // follows on the next tick. A refusal for lack of a link, as above, sends no event.
    EXPECT_EQ(esc.estado, ComporEscotilla::SALIENDO);
    esc.Update();
    EXPECT_EQ(esc.estado, ComporEscotilla::LISTO);
    EXPECT_EQ(oyenteE.eventos, std::vector<int32_t>{ComporEscotilla::EV_FUERA});
    enemigo.motor = nullptr;
    // The approach data is a local of this test, so the tank must let go of it before it is
    // destroyed. The borrowed motor is taken back for the same reason of tidy teardown.
    tanque.aproximacion = nullptr;
}

TEST_F(Interiores, EscotillaSinTanqueRechazaYSuBloqueVuelveIgual) {
    Crea(2);
    // Init accepts a missing owner as well as an unknown one. The lack of a tank shows only at the
    // first Update, which settles the hatch in SIN_TANQUE.
    for (const char* texto : {"", ".VEHICULO_DUENO NADIE"}) {
        SCOPED_TRACE(texto);
        ComporEscotilla esc;
        ASSERT_EQ(esc.Init(const_cast<NodoMsb*>(Nodo(texto))), 0);
        ASSERT_EQ(esc.SetBicho(&asiento), 0);
        esc.Update();
        EXPECT_EQ(esc.estado, ComporEscotilla::SIN_TANQUE);
        PeticionInterior p{&aliado, -1};
        esc.Mensaje(ComporEscotilla::EV_SAL, reinterpret_cast<intptr_t>(&p));
        EXPECT_EQ(p.respuesta, 1);
    }

    ComporEscotilla esc;
    ASSERT_EQ(esc.Init(const_cast<NodoMsb*>(Nodo(".VEHICULO_DUENO TANQUE2"))), 0);
    ASSERT_EQ(esc.SetBicho(&asiento), 0);
    esc.Update();
    PeticionInterior p{&aliado, -1};
    esc.Mensaje(ComporEscotilla::EV_SAL, reinterpret_cast<intptr_t>(&p));
    ASSERT_EQ(p.respuesta, 0);
    // Gives the ramp and the counter distinct values before saving, so a field left out of the
    // block cannot come back right by being at its default.
    esc.rampa.Prepara(&aliado, 0);
    esc.cuenta = 7;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(esc.Serializa(1, &w), 0);
    std::vector<uint8_t> bytes = BytesEscritos(w);
    ComporEscotilla otro;
    ASSERT_EQ(otro.Serializa(0, LeeInterior(bytes).get()), 0);
    EXPECT_EQ(otro.tanque, &tanque);
    EXPECT_EQ(otro.saliendo, &aliado);
    EXPECT_EQ(otro.estado, ComporEscotilla::SALIENDO);
    EXPECT_EQ(otro.cuenta, 7);
    EXPECT_EQ(otro.rampa.finCierra, esc.rampa.finCierra);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // A token filling its 256 bytes is cut; a state out of range or a cut block fails.
    ComporEscotilla largo;
    std::vector<uint8_t> lleno = bytes;
    const std::string nombre = "TANQUE2";
    // Finds the token field by its text. The check after it makes sure that overwriting 256 bytes
    // from there stays inside the block.
    const auto inicio = std::search(lleno.begin(), lleno.end(), nombre.begin(), nombre.end()) - lleno.begin();
    ASSERT_LT(inicio + 256, std::ptrdiff_t(lleno.size()));
    std::fill(lleno.begin() + inicio, lleno.begin() + inicio + 256, uint8_t('A'));
    ASSERT_EQ(largo.Serializa(0, LeeInterior(lleno).get()), 0);
    // With all 256 bytes filled there is no terminator, so the last byte is given up for one and
    // 255 letters remain. The load itself still succeeds.
    EXPECT_EQ(std::string(largo.token), std::string(255, 'A'));
    std::vector<uint8_t> malo = bytes;
    // Finds the state by counting back over the fields saved from it to the end: 8 + 12 + 4 + 4 +
    // 1 + 4 + 4 = 37 bytes. A field added to or removed from that tail changes this sum. The 9 is
    // beyond the last valid state.
    malo[malo.size() - (4 * 2 + 4 * 3 + 4 + 4 + 1 + 4 + 4)] = 9;
    ComporEscotilla roto;
    EXPECT_EQ(roto.Serializa(0, LeeInterior(malo).get()), 1);
    EXPECT_FALSE(roto.IsActivo());
    ComporEscotilla corto;
    EXPECT_EQ(corto.Serializa(0, LeeInterior(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)).get()), 1);
}
