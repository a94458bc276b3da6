// Telephones: a good and a wrong call through both ends, what a busy or calling telephone ignores,
// the ring timing and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporTelefono.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// An entity that keeps what it is told, with the tick it was told on.
class OyenteTelefono : public Bicho {
public:
    explicit OyenteTelefono(const char* n) : Bicho(n) {}
    // With a behaviour attached, the event goes on to Bicho::NotifyEvento; without one it is
    // recorded here. The guard, the player and the listener have none, so they serve as plain
    // recorders, while the two telephones do not record.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        recibidos.push_back({evento, *tick});
        ultimoParametro = parametro;
    }
    std::vector<std::pair<int32_t, int32_t>> recibidos;
    // Overwritten by each recorded event, so a test must read it before the next one arrives.
    intptr_t ultimoParametro = 0;
    // Must point at a live counter before the first event, since recording dereferences it without
    // a check.
    const int32_t* tick = nullptr;
};

// Two telephones paired by name, TEL_A and TEL_B, with a guard who answers at B, a player who
// calls and a listener for the mission event. Calls normally go from A to B; time passes only
// through Ticks.
class Telefonos : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        for (OyenteTelefono* x : {&a, &b, &soldado, &jugador, &oyente}) x->tick = &tick;
        RegistraBichos(mundo, {&a, &b, &soldado, &jugador, &oyente});
        // The listener is subscribed to the same four-letter code that TEL_A names below, so a
        // good call can be seen from outside the telephones.
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("BUEN"), &oyente), 0);
        Crea(ca, a, "[ .TOKEN_HERMANO TEL_B .EVENTO_AL_HACER_LLAMADA_BUENA BUEN ]");
        // B holds the answering side's data: who is called, the 30 ticks a wrong call lasts once
        // answered, and the place (1, 2, 3) the guard is sent to after a good one.
        Crea(cb, b,
             "[ .TOKEN_HERMANO TEL_A .TOKEN_BICHO_AL_QUE_LLAMAN GUARDIA .TIEMPO_ENGANCHADO_LLAMADA_ERRONEA 30 "
             ".POS_A_LA_QUE_MANDAR [ .XYZ ( 1 2 3 ) ] ]");
        ca.PostInit();
        cb.PostInit();
    }
    void TearDown() override {
        // The behaviours are members of this fixture, so the entities let go of them before the
        // world is emptied and the members are destroyed.
        for (Bicho* x : {&a, &b}) x->compor = nullptr;
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Init reads the keys, SetBicho ties the behaviour to its owner, and the owner's pointer comes
    // last. A failed ASSERT here leaves this helper alone; the caller carries on.
    void Crea(ComporTelefono& x, Bicho& dueno, const char* texto) {
        ASSERT_EQ(x.Init(Nodo(texto)), 0);
        ASSERT_EQ(x.SetBicho(&dueno), 0);
        dueno.compor = &x;
    }
    // The record lives on the stack, so its address is good only while the message is being
    // handled.
    static void Usa(ComporTelefono& x, Bicho* quien, uint8_t buena) {
        UsoTelefono uso{quien, buena};
        x.Mensaje(ComporTelefono::kMsgUsar, reinterpret_cast<intptr_t>(&uso));
    }
    // Ticks both ends n times.
    void Ticks(int32_t n) {
        // The counter goes up before the updates, so what is sent during the n-th update is
        // recorded with tick n. A is updated before B within a tick.
        for (int32_t i = 0; i < n; i++) {
            tick++;
            ca.Update();
            cb.Update();
        }
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    int32_t tick = 0;
    OyenteTelefono a{"TEL_A"}, b{"TEL_B"}, soldado{"GUARDIA"}, jugador{"JUGADOR"}, oyente{"OYENTE"};
    ComporTelefono ca, cb;
};

} // namespace

TEST_F(Telefonos, UnaLlamadaBuenaHaceContestarAlSoldadoYLoMandaAlSitio) {
    EXPECT_EQ(a.tipo, ComporTelefono::kTipoTelefono);
    EXPECT_EQ(a.datosTipo, &ca.info);
    EXPECT_EQ(ca.info.pareja, &b);
    EXPECT_EQ(cb.llamado, &soldado);
    EXPECT_TRUE(a.flagsB & ComporTelefono::kFlagUsable);

    // One use moves both ends at once: the caller to calling, its partner to ringing, with no tick
    // in between.
    Usa(ca, &jugador, 1);
    EXPECT_EQ(ca.estado, ComporTelefono::LLAMANDO_BUENA);
    EXPECT_EQ(cb.estado, ComporTelefono::SONANDO_BUENA);
    EXPECT_TRUE(ca.info.enLlamada && cb.info.sonando);
    EXPECT_FALSE(a.flagsB & ComporTelefono::kFlagUsable);
    ASSERT_EQ(oyente.recibidos.size(), 1u);
    EXPECT_EQ(oyente.recibidos[0].first, 50);
    EXPECT_EQ(oyente.ultimoParametro, intptr_t(IdCuatroLetras("BUEN")));

    // The soldier is told to answer on the 51st tick of the ring, with the ringing telephone.
    Ticks(51);
    ASSERT_EQ(soldado.recibidos.size(), 1u);
    EXPECT_EQ(soldado.recibidos[0], (std::pair<int32_t, int32_t>{ComporTelefono::kMsgVeAContestar, 51}));
    EXPECT_EQ(soldado.ultimoParametro, reinterpret_cast<intptr_t>(&b));

    // The guard passes 0 as the kind of call, yet the answer counts as good: the kind was settled
    // by the caller's use and is not read again here.
    Usa(cb, &soldado, 0);
    EXPECT_EQ(cb.estado, ComporTelefono::CONTESTADA_BUENA);
    EXPECT_TRUE(cb.info.enLlamada);
    EXPECT_FALSE(cb.info.sonando);
    EXPECT_FALSE(b.flagsB & ComporTelefono::kFlagUsable);

    // The caller hangs up on its 101st tick: the answered end sends its soldier to the place.
    Ticks(49);
    EXPECT_EQ(ca.estado, ComporTelefono::LLAMANDO_BUENA);
    Ticks(1);
    EXPECT_EQ(ca.estado, ComporTelefono::REPOSO);
    EXPECT_EQ(cb.estado, ComporTelefono::REPOSO);
    ASSERT_EQ(jugador.recibidos.size(), 1u);
    EXPECT_EQ(jugador.recibidos[0], (std::pair<int32_t, int32_t>{ComporTelefono::kMsgLlamadaTerminada, 101}));
    ASSERT_EQ(soldado.recibidos.size(), 2u);
    EXPECT_EQ(soldado.recibidos[1], (std::pair<int32_t, int32_t>{ComporTelefono::kMsgVeAPosicion, 101}));
    // The parameter is a pointer read after the tick has finished, so the position must outlive
    // the message that carried it.
    const PosMundo* destino = reinterpret_cast<const PosMundo*>(soldado.ultimoParametro);
    EXPECT_EQ(destino->x, 1.0f);
    EXPECT_EQ(destino->z, 3.0f);
    for (const Bicho* x : {&a, &b}) EXPECT_TRUE(x->flagsB & ComporTelefono::kFlagUsable);
    EXPECT_FALSE(ca.info.enLlamada || cb.info.enLlamada || cb.info.sonando);
}

TEST_F(Telefonos, SinContestarOConLlamadaErroneaElSoldadoOyeQueSeAcabo) {
    struct Caso {
        bool contesta;
        // Unanswered, the ring runs out on tick 101. Answered after tick 51, the 30 ticks of the
        // wrong call start there and end one tick past zero: 51 + 31 = 82.
        int32_t tickFin;
    } casos[] = {{false, 101}, {true, 51 + 31}};
    for (const Caso& k : casos) {
        soldado.recibidos.clear();
        jugador.recibidos.clear();
        tick = 0;
        Usa(ca, &jugador, 0);
        EXPECT_EQ(cb.estado, ComporTelefono::SONANDO_ERRONEA);
        EXPECT_TRUE(oyente.recibidos.empty());
        Ticks(51);
        if (k.contesta) {
            Usa(cb, &soldado, 0);
            EXPECT_EQ(cb.estado, ComporTelefono::CONTESTADA_ERRONEA);
        }
        while (cb.estado != ComporTelefono::REPOSO && tick < 200) Ticks(1);
        EXPECT_EQ(tick, k.tickFin) << k.contesta;
        ASSERT_EQ(soldado.recibidos.size(), 2u) << k.contesta;
        EXPECT_EQ(soldado.recibidos[1].first, ComporTelefono::kMsgLlamadaTerminada);
        // Enough further ticks for the caller to come to rest too, also when B finished first at
        // 82. Both ends must be idle before the next case reuses them.
        Ticks(101);
        EXPECT_EQ(ca.estado, ComporTelefono::REPOSO);
        EXPECT_EQ(soldado.recibidos.size(), 2u) << "told once";
        EXPECT_EQ(jugador.recibidos.size(), 1u);
    }
}

TEST_F(Telefonos, OcupadoLlamandoOSinParejaNoHaceNada) {
    // Without a partner.
    ComporTelefono suelto;
    OyenteTelefono s{"SUELTO"};
    s.tick = &tick;
    ASSERT_EQ(suelto.Init(Nodo("[ ]")), 0);
    ASSERT_EQ(suelto.SetBicho(&s), 0);
    suelto.PostInit();
    // The use is a good one, so it is the lack of a partner that keeps the telephone idle and
    // usable.
    Usa(suelto, &jugador, 1);
    EXPECT_EQ(suelto.estado, ComporTelefono::REPOSO);
    EXPECT_TRUE(s.flagsB & ComporTelefono::kFlagUsable);

    // A calling telephone ignores further use; the record-less use is ignored too.
    Usa(ca, &jugador, 0);
    Ticks(3);
    Usa(ca, &soldado, 1);
    ca.Mensaje(ComporTelefono::kMsgUsar, 0);
    EXPECT_EQ(ca.estado, ComporTelefono::LLAMANDO_ERRONEA);
    // 100 - 3 ticks: the later uses neither restart the count nor turn the wrong call into a good
    // one, which is why the listener hears nothing.
    EXPECT_EQ(ca.cuenta, 97);
    EXPECT_TRUE(oyente.recibidos.empty());

    // The partner of a telephone in a call is busy.
    ComporTelefono tercero;
    OyenteTelefono t{"TEL_C"};
    t.tick = &tick;
    ASSERT_EQ(tercero.Init(Nodo("[ .TOKEN_HERMANO TEL_A ]")), 0);
    ASSERT_EQ(tercero.SetBicho(&t), 0);
    RegistraBichos(mundo, {&t});
    tercero.PostInit();
    Usa(tercero, &jugador, 1);
    EXPECT_EQ(tercero.estado, ComporTelefono::REPOSO);
    EXPECT_EQ(ca.estado, ComporTelefono::LLAMANDO_ERRONEA);
    // This entity dies with the test, before TearDown goes through the world's entities, so it has
    // to leave first.
    QuitaBicho(mundo, &t);
}

TEST_F(Telefonos, GrabaCargaYGrabaIgualYRechazaEstadosImposibles) {
    Usa(ca, &jugador, 1);
    // Seven ticks leave the count at 93, a value that a freshly made telephone would not have by
    // chance.
    Ticks(7);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(cb.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporTelefono copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetBicho(), &b);
    EXPECT_EQ(copia.estado, ComporTelefono::SONANDO_BUENA);
    EXPECT_EQ(copia.info.pareja, &a);
    EXPECT_EQ(copia.llamado, &soldado);
    EXPECT_EQ(copia.cuenta, 93);
    EXPECT_EQ(copia.tiempoErronea, 30);
    EXPECT_EQ(copia.posMandar.y, 2.0f);
    EXPECT_EQ(b.datosTipo, &copia.info);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // The load pointed the owner at the copy's record; it goes back to the fixture's telephone,
    // which outlives the copy.
    b.datosTipo = &cb.info;

    // The state follows the base form; the countdown is the third word from the end.
    Compor base;
    ASSERT_EQ(base.Init(nullptr), 0);
    ASSERT_EQ(base.SetBicho(&b), 0);
    StreamGrabacionEscritura wb(64, 64);
    ASSERT_EQ(base.Serializa(1, &wb), 0);
    const size_t estado = BytesEscritos(wb).size();
    struct Caso {
        size_t pos;
        int32_t valor;
    } casos[] = {{estado, 7}, {estado, -1}, {bytes.size() - 12, -1}};
    for (const Caso& k : casos) {
        auto v = bytes;
        std::memcpy(v.data() + k.pos, &k.valor, 4);
        ComporTelefono x;
        auto rr = Lector(v);
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << k.pos << " " << k.valor;
        EXPECT_FALSE(x.IsActivo());
    }
    // Cuts the block at each length from one byte to one short of the whole; the load must report
    // failure every time.
    for (size_t largo = 1; largo < bytes.size(); largo++) {
        ComporTelefono x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
    }
    b.datosTipo = &cb.info;
}
