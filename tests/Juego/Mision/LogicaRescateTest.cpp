// The rescue mission logic: the crowd that must survive, the soldiers' escape, the invasion waves
// and their tanks, the end, and its saved block.
#include "Juego/Mision/LogicasMision.h"

#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/TablaDesbloqueos.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "PruebaMision.h"
#include "comun/StreamBytes.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The settings shared by these tests. The survival percentage is left out, so each test has to
// give it. The last value, 1, is how many enemies may still be alive when the mission ends.
const char* const kLocalRescate =
    ".MISION RY .FLAG_CHUSMA_MUERTOS FL_CHUSMA .FLAG_CHUSMA_EN_ZONA_SALVACION FL_ZONA "
    ".FLAG_VIPS_EN_ZONA_SALVACION FL_VIPS .FLAG_MISION_CUMPLIDA FL_CUMPLIDA .ZONA_SALVACION Z "
    ".ZONA_NORTE Z .ZONA_HUIDA_NORTE Z .ZONA_HUIDA_SUR Z .ZONA_RESERVA_OLEADAS Z .ESC_NOHUYEN E1 "
    ".ESC_HUYEN_NORTE E2 .EVENTO_LANZAR_HUIDA_ALEMANES HUAL .EVENTO_LANZAR_BRIEFING_INTERMEDIO BRIM "
    ".EVENTO_RADIO_SMITH RASM .EVENTO_RADIO_ALIADO RAAL .GRUPO_HUIDA_NORTE NORTE .GRUPO_HUIDA_SUR SUR "
    ".TOKEN_SMITH smith .MAX_CANT_ALEMANES_VIVOS_FINAL_MISION 1 ";

// Two waves that end in different ways. The first has no time limit and needs 75% losses and its
// tank beaten; the second has a time limit of 0. Each wave uses the same word for its group and
// its starting event.
const char* const kOleadas =
    ".OLEADAS ( [ .GRUPO OLA1 .PORCENTAJE_MUERTOS_PARA_FINALIZAR 75 .EVENTO_PARA_INICIAR OLA1 "
    ".TANQUES ( [ .TOKEN TANQUE1 .EVENTO_ACTIVACION TAN1 .RETARDO_ACTIVACION 1 ] ) ] "
    "[ .GRUPO OLA2 .PORCENTAJE_MUERTOS_PARA_FINALIZAR 100 .EVENTO_PARA_INICIAR OLA2 .TIEMPO_FINALIZAR 0 ] ) ";

class LogicaRescate : public PruebaMision {
protected:
    void SetUp() override {
        PruebaMision::SetUp();
        mundo.mision = &mision;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        // The order fixes the indices given to Grupo(): 0 north, 1 south, 2 first wave, 3 second
        // wave.
        for (const char* nombre : {"NORTE", "SUR", "OLA1", "OLA2"}) {
            grupos.push_back(std::make_unique<GrupoScript>());
            grupos.back()->nombre = nombre;
            // The manager gets plain pointers; the unique_ptr vector of the fixture is what keeps
            // the groups alive.
            mundo.gestoresMapa->gruposScript->grupos.push_back(grupos.back().get());
        }
    }
    void TearDown() override {
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.mision = nullptr;
        PruebaMision::TearDown();
    }
    LogicaMisionRY* CargaRescate(const std::string& extra) {
        const std::string texto = "[ .FLAGS ( FL_CHUSMA FL_ZONA FL_VIPS FL_CUMPLIDA FL_CHICHINABOS_CONSEGUIDOS ) "
                                  ".LOCAL [ " +
                                  std::string(kLocalRescate) + extra + " ] ]";
        EXPECT_EQ(Carga(texto.c_str()), 0);
        // Null if the mission has some other kind of logic. A load that returns 0 doesn't mean the
        // local block was accepted: that is in cargada.
        return dynamic_cast<LogicaMisionRY*>(mision.GetLogica());
    }
    int Veces(const char* id) const {
        // Counts the events that reached the recorded services, so a test can require exactly one
        // launch, or none.
        return int(std::count(servicios.eventos.begin(), servicios.eventos.end(), EmpaquetaIdTexto(id)));
    }
    // Launches the ids from left to right, so the order in the text is the order of the events.
    void Lanza(const std::string& ids) {
        std::istringstream in(ids);
        for (std::string id; in >> id;) mision.LanzaEvento(EmpaquetaIdTexto(id.c_str()));
    }
    // A death has two parts, the bit in the creature's state and the notice to the mission, and
    // here they go together.
    void Muere(Bicho* b) {
        b->flagsEstado |= 0x1;
        mision.OnBichoMuerto(b);
    }
    uint8_t Flag(const char* nombre) const { return mision.GetFlags()->GetValor(nombre); }
    void TodoConseguido(bool si) {
        GestorChichinabos* c = mision.GetGestorChichinabos();
        c->valido = 1;
        c->numero = 2;
        // Two of two collected, or one of two.
        c->conseguidos = si ? 2 : 1;
    }
    GrupoScript& Grupo(int i) { return *grupos[size_t(i)]; }

    std::vector<std::unique_ptr<GrupoScript>> grupos;
};

TEST_F(LogicaRescate, LaChusmaMuertaSeMarcaCuandoQuedanMenosDeLosQueDebenVivir) {
    struct Caso {
        int32_t porcentaje;
        int civiles;
        int muertos;
        uint8_t flag;
    };
    // The flag goes up when the living are no more than the required share, rounded up. At 50% of
    // 10, 4 dead leave 6 and nothing happens, while 5 dead leave 5 and set it. At 34% the limit is
    // 4, so 6 dead set it and 5 don't. At 0% one survivor of 3 is enough to keep it down.
    const Caso casos[] = {
        {50, 10, 4, 0}, {50, 10, 5, 1}, // 5 of 10 must live
        {34, 10, 6, 1}, {34, 10, 5, 0}, // 3.4 rounds up to 4
        {50, 0, 0, 1},                  // an empty crowd on the first tick
        {0, 3, 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.porcentaje << "% " << c.civiles << " " << c.muertos);
        // Clears out the creatures of the previous row, so the crowd counted below is this row's
        // alone.
        mundo.bichos.Libera();
        bichos.clear();
        std::vector<Bicho*> civiles;
        for (int i = 0; i < c.civiles; i++) civiles.push_back(Crea(("CIVIL" + std::to_string(i)).c_str(), TPB_CHUSMA));
        Bicho* smith = Crea("SMITH", TPB_CHUSMA);
        Crea("SOLDADO", TPB_SOLDADO);
        auto* l = CargaRescate(".PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR " + std::to_string(c.porcentaje));
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->cargada, 1);
        mision.Update();
        ASSERT_EQ(l->chusma->GetNumMiembros(), uint32_t(c.civiles)) << "SMITH and the soldier are not the crowd";
        // SMITH dies in every row, which would change the result if he were counted among the
        // crowd.
        Muere(smith);
        for (int i = 0; i < c.muertos; i++) Muere(civiles[size_t(i)]);
        mision.Update();
        EXPECT_EQ(Flag("FL_CHUSMA"), c.flag);
    }
}

TEST_F(LogicaRescate, UnaLogicaQueNoSeLeyoNoMarcaNada) {
    // No FLAG_CHUSMA_MUERTOS: the logic stays unloaded and its kept flag index is -1.
    std::string local = kLocalRescate;
    local.replace(local.find(".FLAG_CHUSMA_MUERTOS FL_CHUSMA"), std::strlen(".FLAG_CHUSMA_MUERTOS FL_CHUSMA"), "");
    // The mission itself still loads with 0; only its logic is left unread.
    ASSERT_EQ(Carga(("[ .FLAGS ( FL_CHUSMA FL_ZONA ) .LOCAL [ " + local + " .PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR 50 ] ]")
                        .c_str()),
              0);
    auto* l = dynamic_cast<LogicaMisionRY*>(mision.GetLogica());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->cargada, 0);
    EXPECT_EQ(l->flagChusmaMuertos, -1);
    mision.Update();
    EXPECT_EQ(Flag("FL_CHUSMA"), 0);
    EXPECT_EQ(Flag("FL_ZONA"), 0);
    // A wave list that is empty, or a wave without its group, fails the read too.
    for (const char* oleadas :
         {".OLEADAS ( )", ".OLEADAS ( [ .PORCENTAJE_MUERTOS_PARA_FINALIZAR 5 .EVENTO_PARA_INICIAR X ] )",
          ".OLEADAS ( [ .GRUPO G .PORCENTAJE_MUERTOS_PARA_FINALIZAR 5 .EVENTO_PARA_INICIAR X "
          ".TANQUES ( [ .TOKEN T .RETARDO_ACTIVACION 1 ] ) ] )"}) {
        SCOPED_TRACE(oleadas);
        // The third text has its group but a tank with no activation event, and that is enough to
        // refuse the block.
        auto* r = CargaRescate(".PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR 50 " + std::string(oleadas));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->cargada, 0);
        // A failed read leaves no waves behind, not even ones read before the fault.
        EXPECT_TRUE(r->oleadas.empty());
    }
}

TEST_F(LogicaRescate, LaRadioDeSmithSoloCuentaTrasCocoYCury) {
    struct Caso {
        const char* eventos;
        bool conseguido;
        bool fallando;
        bool teclas;
        int32_t estado;
        int brin, toco;
    };
    // SMITH's radio event, RASM, counts only after both COCO and CURY, in either order. Then, with
    // everything collected, the escape starts; otherwise the mission goes straight to waiting for
    // its end. A mission that is already failing does neither. In this state EVU1 needs the debug
    // setting, while EVU4 works without it.
    const Caso casos[] = {
        {"RASM", true, false, false, LogicaMisionRY::ESPERANDO_ACTIVAR_HUIDA_ALEMANES, 0, 0},
        {"COCO RASM", true, false, false, LogicaMisionRY::ESPERANDO_ACTIVAR_HUIDA_ALEMANES, 0, 0},
        {"COCO CURY RASM", true, false, false, LogicaMisionRY::ESPERANDO_FINALIZAR_HUIDA_ALEMANES, 1, 0},
        {"CURY COCO RASM", false, false, false, LogicaMisionRY::ESPERANDO_FIN_MISION, 0, 1},
        {"CURY COCO RASM", false, true, false, LogicaMisionRY::ESPERANDO_ACTIVAR_HUIDA_ALEMANES, 0, 0},
        {"EVU1", true, false, false, LogicaMisionRY::ESPERANDO_ACTIVAR_HUIDA_ALEMANES, 0, 0},
        {"EVU1", true, false, true, LogicaMisionRY::ESPERANDO_FINALIZAR_HUIDA_ALEMANES, 1, 0},
        {"EVU4", false, false, false, LogicaMisionRY::ESPERANDO_FIN_MISION, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.eventos) + (c.conseguido ? " all" : "") + (c.fallando ? " failing" : ""));
        // The counts below are for one row, so events from earlier rows must go.
        servicios.eventos.clear();
        auto* l = CargaRescate(std::string(".PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR 0 ") +
                               (c.teclas ? ".DEPURACION [ .ACTIVAR_HUIDA_ALEMANES_CON_TECLAS 1 ]" : ""));
        ASSERT_NE(l, nullptr);
        // Set after the load and before the events, because the outcome is decided while the
        // events are being delivered.
        TodoConseguido(c.conseguido);
        mision.GetFinMision()->fallando = c.fallando ? 1 : 0;
        Lanza(c.eventos);
        EXPECT_EQ(l->estado, c.estado);
        EXPECT_EQ(Veces("BRIN"), c.brin);
        // The briefing, the escape event and the flag belong to one step, so a single column
        // serves for all three.
        EXPECT_EQ(Veces("HUAL"), c.brin) << "the escape event";
        EXPECT_EQ(Flag("FL_CHICHINABOS_CONSEGUIDOS"), c.brin);
        EXPECT_EQ(Veces("TOCO"), c.toco);
    }
}

TEST_F(LogicaRescate, LaHuidaMueveALosSoldadosEnPieYLasOleadasEmpiezanConLaRadioAliada) {
    Bicho* enPie = Crea("S1", TPB_SOLDADO, BANDO_ALEMAN);
    Bicho* amordazado = Crea("S2", TPB_SOLDADO, BANDO_ALEMAN);
    // This bit marks the soldier as gagged, and such a soldier isn't sent to flee.
    amordazado->flagsEstado |= 0x8000000;
    Bicho* muerto = Crea("S3", TPB_SOLDADO, BANDO_ALEMAN);
    muerto->flagsEstado |= 0x1;
    // The start of the token is what keeps this one out; in the other respects set here he is like
    // S1.
    Bicho* durmiendo = Crea("ale_durmiendo_xx", TPB_SOLDADO, BANDO_ALEMAN);
    Bicho* civil = Crea("CIVIL", TPB_CHUSMA);
    // The debug setting starts the escape on the first Update, with no radio events needed.
    auto* l = CargaRescate(".PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR 0 " + std::string(kOleadas) +
                           ".DEPURACION [ .ACTIVAR_HUIDA_ALEMANES 1 ]");
    ASSERT_NE(l, nullptr);
    mision.Update();
    ASSERT_EQ(l->estado, LogicaMisionRY::ESPERANDO_FINALIZAR_HUIDA_ALEMANES);
    // Out of every zone and scenario, a soldier flees south.
    EXPECT_TRUE(Grupo(1).miembros.IsMiembro(enPie));
    for (const Bicho* b : {amordazado, muerto, durmiendo, civil}) EXPECT_FALSE(Grupo(1).miembros.IsMiembro(b));
    EXPECT_EQ(Grupo(0).miembros.GetNum(), 0);
    EXPECT_EQ(Veces("HUAL"), 1);
    // The fleeing soldier has not reached the south escape zone.
    mision.Update();
    EXPECT_EQ(l->estado, LogicaMisionRY::ESPERANDO_FINALIZAR_HUIDA_ALEMANES);
    EXPECT_EQ(l->llegadoNorte, 1) << "an empty group has arrived";
    EXPECT_EQ(l->llegadoSur, 0);
    // With the only fleeing soldier busy, the south group has nobody left to wait for. Both groups
    // then count as arrived and the state moves on.
    enPie->flagsEstado |= 0x20000; // busy: no longer asked for
    mision.Update();
    EXPECT_EQ(l->estado, LogicaMisionRY::ESPERANDO_ACTIVAR_OLEADAS);
    EXPECT_EQ(Veces("HUTE"), 1);
    TablaDesbloqueos* t = mision.GetDesbloqueos();
    // The first switch is on only between the end of the escape and the start of the waves; the
    // second replaces it when the first wave is launched.
    EXPECT_EQ(t->GetValor(l->interruptorPreparada), 1);
    // In this state EVU1 starts the waves without the debug keys setting; the Update after it
    // launches the first one.
    Lanza("EVU1");
    mision.Update();
    EXPECT_EQ(l->estado, LogicaMisionRY::ESPERANDO_FIN_OLEADAS_INVASION);
    EXPECT_EQ(t->GetValor(l->interruptorPreparada), 0);
    EXPECT_EQ(t->GetValor(l->interruptorLanzada), 1);
    EXPECT_EQ(Veces("OLA1"), 1);
    EXPECT_EQ(servicios.musicas, std::vector<std::string>{"INVASION"});
}

// Starts each test inside the first wave, with eight soldiers in its group and one tank.
class OleadasRescate : public LogicaRescate {
protected:
    void SetUp() override {
        LogicaRescate::SetUp();
        for (int i = 0; i < 8; i++) {
            invasores.push_back(Crea(("INV" + std::to_string(i)).c_str(), TPB_SOLDADO, BANDO_ALEMAN));
            Grupo(2).miembros.AddBicho(invasores.back());
        }
        // The token matches .TOKEN in the wave text, which is how the wave finds its tank.
        tanque = Crea("TANQUE1", TPB_NULO, BANDO_ALEMAN);
        ry = CargaRescate(".PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR 0 " + std::string(kOleadas));
        ASSERT_NE(ry, nullptr);
        ASSERT_EQ(ry->cargada, 1);
        // Skips the radio and the escape by setting the state directly; RAAL, the allied radio
        // event, then starts the waves.
        ry->estado = LogicaMisionRY::ESPERANDO_ACTIVAR_OLEADAS;
        Lanza("RAAL");
        mision.Update(); // the first wave starts
        ASSERT_EQ(ry->estado, LogicaMisionRY::ESPERANDO_FIN_OLEADAS_INVASION);
    }
    std::vector<Bicho*> invasores;
    Bicho* tanque = nullptr;
    LogicaMisionRY* ry = nullptr;
};

TEST_F(OleadasRescate, UnaOleadaTerminaPorBajasYTanquesYLaSiguientePorTiempo) {
    EXPECT_EQ(Veces("OLA1"), 1);
    EXPECT_EQ(ry->oleadas[0].umbralVivos, 2) << "75% of 8 dead leaves 2";
    // -1 stands for no time limit, since the first wave's text gives none.
    EXPECT_EQ(ry->cuentaOleada, -1);
    EXPECT_EQ(Veces("TAN1"), 0);
    mision.Update();
    EXPECT_EQ(Veces("TAN1"), 1) << "a delay of 1 fires on the wave's first tick";
    // Five of eight dead leave 3, still above the threshold of 2, so three more updates change
    // nothing.
    for (int i = 0; i < 5; i++) Muere(invasores[size_t(i)]);
    for (int i = 0; i < 3; i++) mision.Update();
    EXPECT_EQ(ry->oleadaActual, 0) << "3 alive; no time limit";
    invasores[5]->flagsEstado |= 0x8000000; // gagged counts as beaten
    mision.Update();
    EXPECT_EQ(ry->oleadaActual, 0) << "the tank is still up";
    // Bit 0x20 puts the tank out of action. The wave needs both conditions, losses and tanks, and
    // moves on only now.
    tanque->flagsEstado |= 0x20;
    mision.Update();
    EXPECT_EQ(ry->oleadaActual, 1);
    EXPECT_EQ(Veces("OLA2"), 1);
    // The tank's event went out once and wasn't repeated on the later ticks of the wave.
    EXPECT_EQ(Veces("TAN1"), 1);
    mision.Update(); // TIEMPO_FINALIZAR 0: over on its first tick
    EXPECT_EQ(ry->estado, LogicaMisionRY::ESPERANDO_ANIQUILACION_ALEMANES_RESTANTES);
    // Left: INV6 and INV7 (INV5 is gagged).
    ASSERT_NE(ry->alemanesRestantes, nullptr);
    EXPECT_EQ(ry->alemanesRestantes->GetNumMiembros(), 2u);
    // Two are left and the settings allow 1, so the mission doesn't end yet; the next death brings
    // it down to 1.
    mision.Update();
    EXPECT_EQ(Veces("TOCO"), 0);
    Muere(invasores[6]);
    mision.Update();
    EXPECT_EQ(ry->estado, LogicaMisionRY::ESPERANDO_FIN_MISION);
    EXPECT_EQ(Veces("TOCO"), 1);
    // Reaching the wait for the end doesn't fulfil the mission: the flag goes up only when FIMI
    // arrives.
    EXPECT_EQ(Flag("FL_CUMPLIDA"), 0);
    Lanza("FIMI");
    EXPECT_EQ(ry->estado, LogicaMisionRY::MISION_CUMPLIDA);
    EXPECT_EQ(Flag("FL_CUMPLIDA"), 1);
}

TEST_F(OleadasRescate, Evu4DejaDeContarLasOleadas) {
    Lanza("EVU4");
    EXPECT_EQ(ry->estado, LogicaMisionRY::ESPERANDO_FIN_MISION);
    EXPECT_EQ(Veces("TOCO"), 1);
    // Losses and tank would now be enough to finish the first wave, but the waves are no longer
    // followed, so the second one isn't launched.
    for (Bicho* b : invasores) Muere(b);
    tanque->flagsEstado |= 0x20;
    for (int i = 0; i < 3; i++) mision.Update();
    EXPECT_EQ(ry->estado, LogicaMisionRY::ESPERANDO_FIN_MISION);
    EXPECT_EQ(ry->oleadaActual, 0);
    EXPECT_EQ(Veces("OLA2"), 0);
}

TEST_F(OleadasRescate, ElBloqueGuardadoVuelveYUnoQueNoCuadraFalla) {
    // This tick fires the tank's event and brings its delay from 1 to 0, the value expected after
    // the restore.
    mision.Update();
    Muere(invasores[0]);
    StreamBytes a;
    ASSERT_EQ(ry->Serializa(1, &a), 0);
    // Loaded bytes, the 204-byte block, the wave word, a wave of 56 bytes, its tank word and tank,
    // the second wave with its tank word, the debug bytes, then the two lists.
    ASSERT_GT(a.datos.size(), 2u + 204 + 4 + 56 + 4 + 40 + 56 + 4 + 2);
    // Read into a logic that has loaded no settings, so the names, events and waves checked below
    // can only come from the saved bytes.
    LogicaMisionRY vuelta;
    StreamBytes b;
    b.datos = a.datos;
    ASSERT_EQ(vuelta.Serializa(0, &b), 0);
    // Nothing is left over, so reader and writer agree on the length.
    EXPECT_EQ(b.GetRestante(), 0);
    EXPECT_EQ(vuelta.estado, LogicaMisionRY::ESPERANDO_FIN_OLEADAS_INVASION);
    ASSERT_EQ(vuelta.oleadas.size(), 2u);
    EXPECT_STREQ(vuelta.oleadas[1].grupo, "OLA2");
    ASSERT_EQ(vuelta.oleadas[0].tanques.size(), 1u);
    EXPECT_STREQ(vuelta.oleadas[0].tanques[0].token, "TANQUE1");
    EXPECT_EQ(vuelta.oleadas[0].tanques[0].retardo, 0);
    EXPECT_STREQ(vuelta.nombreGrupoSur, "SUR");
    EXPECT_EQ(vuelta.eventoRadioAliado, EmpaquetaIdTexto("RAAL"));
    // Only the token is relied on after loading; Start looks the creature up again.
    vuelta.Start();
    EXPECT_EQ(vuelta.oleadas[0].tanques[0].bicho, tanque) << "the tank is found again by its token";
    struct Caso {
        size_t offset;
        int32_t valor;
    };
    // 2 + 8 + 4 * i: the wave count (i = 11), the current wave (12), the state (14); the first
    // wave's tank count after its 52 bytes.
    const Caso casos[] = {{54, -1},       {54, 1 << 30},      {54, 0}, {58, 3}, {58, -1}, {66, 7}, {66, -1},
                          {210 + 52, -1}, {210 + 52, 1 << 20}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.valor);
        StreamBytes s;
        s.datos = a.datos;
        // These offsets aren't multiples of 4, so the value is copied in as bytes and not written
        // through an int32_t pointer.
        std::memcpy(s.datos.data() + c.offset, &c.valor, 4);
        LogicaMisionRY l;
        EXPECT_EQ(l.Serializa(0, &s), 1);
        // The failure shows in the stream as well as in the return value.
        EXPECT_TRUE(s.HayError());
    }
}

} // namespace
