// Patrol routes: step reading, the ping-pong unfolding, the cursor advance and the saved form
// with damaged saves.
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Rutas/Ruta.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class Rutas : public PruebaNodosMsb {
protected:
    // Reads a route from its description; the load's result.
    int Lee(Ruta& r, const std::string& texto) {
        // The check on the node is an EXPECT because ASSERT returns without a value and can't be
        // used in a function that returns int.
        NodoMsb* n = Nodo(texto.c_str());
        EXPECT_NE(n, nullptr) << texto;
        return r.Load(n);
    }
    // Reduces a route to the kinds of its steps in order, so that an unfolding can be compared
    // with a plain list.
    static std::vector<int32_t> Tipos(const Ruta& r) {
        std::vector<int32_t> t;
        for (const RefPaso& p : r.pasos) t.push_back(p.GetTipo());
        return t;
    }
};

// No .TIPO is given, so this reads as a ping-pong. The movement steps are at 0, 2 and 4, which
// leaves only the transfer at 2 between the first and the last.
const char* const kSeisPasos = "[ .NOMBRE IDA .ESCALAS (\n"
                               "  ( IR_A_PUNTO [ .XYZ ( 1 2 3 ) ] )\n"
                               "  ( ESPERAR [ .TIEMPO 7 ] )\n"
                               "  ( IR_A_TRANSFER [ .IDA VENTANA1 .VUELTA VENTANA2 .MODO corriendo ] )\n"
                               "  ( AGACHARSE )\n"
                               "  ( IR_A_PUNTO [ .XYZ ( 4 5 6 ) .VEL 2 ] )\n"
                               "  ( ARRODILLARSE ) ) ]";

// Each inner movement step is added again at the end together with the steps that follow it, up to
// the next movement. Here the transfer and its crouch come back as steps 6 and 7, giving 6 + 2 =
// 8. The route's type then changes to LOOP, since running round the longer list already walks
// there and back.
TEST_F(Rutas, PingPongSeDespliegaEnBucleConLosPasosInteriorosInvertidos) {
    Ruta r;
    ASSERT_EQ(Lee(r, kSeisPasos), 0);
    EXPECT_EQ(r.tipo, RUTA_LOOP);
    EXPECT_EQ(r.valida, 1);
    // A W B X C Y then B' X'.
    const std::vector<int32_t> esperado = {PR_IR_A_PUNTO, PR_ESPERAR,      PR_IR_A_TRANSFER, PR_AGACHARSE,
                                           PR_IR_A_PUNTO, PR_ARRODILLARSE, PR_IR_A_TRANSFER, PR_AGACHARSE};
    EXPECT_EQ(Tipos(r), esperado);
    EXPECT_EQ(r.numPasos, 8);
    auto* ida = static_cast<PasoIrATransfer*>(r.pasos[2].paso);
    // On the way back the transfer is crossed from the other side, so the added copy has its two
    // names swapped. The original step must keep its own.
    auto* vuelta = static_cast<PasoIrATransfer*>(r.pasos[6].paso);
    EXPECT_STREQ(ida->nombreIda, "VENTANA1");
    EXPECT_STREQ(ida->nombreVuelta, "VENTANA2");
    EXPECT_STREQ(vuelta->nombreIda, "VENTANA2");
    EXPECT_STREQ(vuelta->nombreVuelta, "VENTANA1");
    EXPECT_EQ(ida->modo, MODO_CORRIENDO);
    EXPECT_FLOAT_EQ(ida->velocidad, 1.5f); // no VEL: the route's default
    EXPECT_FLOAT_EQ(static_cast<PasoIrAPunto*>(r.pasos[4].paso)->velocidad, 2.0f);

    // As a loop: A W B X C Y B X A W B ...
    PosicionRuta pos;
    std::vector<int32_t> recorrido;
    // Eight advances visit steps 0 to 7. The ninth wraps to 0 and counts one iteration, and the
    // last two reach 1 and 2, so the count ends at 1.
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(r.AvanzaCursor(pos), AVANCE_MOVIDO);
        recorrido.push_back(pos.paso);
    }
    EXPECT_EQ(recorrido, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
    EXPECT_EQ(pos.iteraciones, 1);
}

TEST_F(Rutas, DespliegueSoloConPasosDeMovimientoEntreElPrimeroYElUltimo) {
    // The third case has inner movements at 1, with BUCEAR behind it, and at 3. The return adds
    // step 3 first, then 1 and its BUCEAR: the groups are reversed, but the order inside a group
    // is kept. That makes 5 + 3 = 8 steps. All three routes end up as loops, even when nothing was
    // added.
    struct Caso {
        const char* escalas;
        std::vector<int32_t> tipos;
        int32_t tipoRuta;
    };
    const Caso casos[] = {
        // Two movement steps: nothing between them, nothing added.
        {"( IR_A_PUNTO [ ] ) ( AGACHARSE ) ( IR_A_PUNTO [ ] ) ( ESPERAR [ ] )",
         {PR_IR_A_PUNTO, PR_AGACHARSE, PR_IR_A_PUNTO, PR_ESPERAR},
         RUTA_LOOP},
        // No movement step at all.
        {"( AGACHARSE ) ( LEVANTARSE )", {PR_AGACHARSE, PR_LEVANTARSE}, RUTA_LOOP},
        // Two inner movement steps come back in reverse order.
        {"( IR_A_PUNTO [ ] ) ( IR_A_TRANSFER [ ] ) ( BUCEAR ) ( IR_A_PUNTO [ ] ) ( IR_A_PUNTO [ ] )",
         {PR_IR_A_PUNTO, PR_IR_A_TRANSFER, PR_BUCEAR, PR_IR_A_PUNTO, PR_IR_A_PUNTO, PR_IR_A_PUNTO, PR_IR_A_TRANSFER,
          PR_BUCEAR},
         RUTA_LOOP},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escalas);
        Ruta r;
        // The text leaves out .TIPO on purpose, because only a ping-pong is unfolded.
        ASSERT_EQ(Lee(r, std::string("[ .ESCALAS ( ") + c.escalas + " ) ]"), 0);
        EXPECT_EQ(Tipos(r), c.tipos);
        EXPECT_EQ(r.numPasos, int32_t(c.tipos.size()));
        EXPECT_EQ(r.tipo, c.tipoRuta);
    }
}

// Step words match in any case. An unknown word, or a word such as ESPERAR or IR_A_PUNTO without
// its record, still loads with result 0 and a valid holder, but as kind PR_NINGUNO. An empty
// record is enough for the fields to take their defaults.
TEST_F(Rutas, PalabrasDePasoSinCasoYRegistroNecesario) {
    struct Caso {
        const char* paso;
        int32_t tipo;
    };
    const Caso casos[] = {
        {"( esperar )", PR_NINGUNO},
        {"( esperar [ .TIEMPO 4 ] )", PR_ESPERAR},
        {"( agacharse )", PR_AGACHARSE},
        {"( Levantarse )", PR_LEVANTARSE},
        {"( ENCORVARSE )", PR_ENCORVARSE},
        {"( emerger )", PR_EMERGER},
        {"( bailar [ ] )", PR_NINGUNO},
        {"( IR_A_PUNTO )", PR_NINGUNO},
        {"( ENCARARSE [ ] )", PR_ENCARARSE},
        {"( POSE_REPETIDA [ ] )", PR_POSE_REPETIDA},
        {"( POSE_COSTUMBRISTA [ ] )", PR_POSE_COSTUMBRISTA},
        {"( ENLAZAR_CON_RUTA [ .RUTA OTRA ] )", PR_ENLAZAR_CON_RUTA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        RefPaso ref;
        ASSERT_EQ(PasoRuta::Load(ref, Nodo(c.paso), 1.0f, false), 0);
        EXPECT_EQ(ref.valido, 1);
        EXPECT_EQ(ref.GetTipo(), c.tipo);
        // The holder owns a step even when its kind is PR_NINGUNO, so it is released in every
        // case.
        ref.Libera();
    }
    // No keyword: a kind-0 step and a failure.
    RefPaso ref;
    EXPECT_EQ(PasoRuta::Load(ref, Nodo("( )"), 1.0f, false), 1);
    EXPECT_EQ(ref.valido, 0);
    EXPECT_EQ(ref.GetTipo(), PR_NINGUNO);
    ref.Libera();
}

TEST_F(Rutas, CamposDeLosPasos) {
    RefPaso ref;
    ASSERT_EQ(PasoRuta::Load(ref, Nodo("( ENCARARSE [ .ANGULO 90 ] )"), 1, false), 0);
    // Angles are stored as fractions of a full turn of 2^32. 90 degrees is a quarter, 2^30 =
    // 1073741824, and the 180 used further down is 2^31 = 2147483648. The value has to be unsigned
    // to hold the upper half of the turn.
    EXPECT_EQ(static_cast<PasoEncararse*>(ref.paso)->angulo, 1073741824u);
    struct Trigger {
        const char* texto;
        int32_t codigo;
    };
    // The code packs the first four letters, the first one in the highest byte. AB fills the upper
    // two bytes and leaves zeros below, 0x41420000, while ALARMA is cut after ALAR and gives the
    // same code as that word.
    for (const Trigger& t :
         {Trigger{"ALAR", 0x414C4152}, Trigger{"AB", 0x41420000}, Trigger{"\"\"", 0}, Trigger{"ALARMA", 0x414C4152}}) {
        SCOPED_TRACE(t.texto);
        ASSERT_EQ(PasoRuta::Load(ref, Nodo((std::string("( LANZAR_TRIGGER [ .TRIGGER ") + t.texto + " ] )").c_str()), 1,
                                 false),
                  0);
        EXPECT_EQ(static_cast<PasoLanzarTrigger*>(ref.paso)->codigo, t.codigo);
    }
    ASSERT_EQ(PasoRuta::Load(ref,
                             Nodo("( POSE_COSTUMBRISTA [ .XYZ ( 1 2 3 ) .POSES ( [ .ANGULO 180 "
                                  ".PORCENTAJEANIM2 0.25 ] [ ] ) ] )"),
                             1, false),
              0);
    auto* pose = static_cast<PasoPoseCostumbrista*>(ref.paso);
    ASSERT_EQ(pose->poses.size(), 2u);
    EXPECT_FLOAT_EQ(pose->pos.y, 2.0f);
    EXPECT_EQ(pose->poses[0].angulo, 2147483648u);
    EXPECT_FLOAT_EQ(pose->poses[0].porcentajeAnim2, 0.25f);
    // The second pose has an empty record, so it shows the default: -1 for an animation that was
    // not given.
    EXPECT_EQ(pose->poses[1].animacion1, -1);
    // Mode words match in any case, and the unknown SALTANDO falls back to walking. None of these
    // texts has a .VEL, so the speed is the 3 passed to Load as the default.
    for (const char* modo : {"ANDANDO", "corriendo", "Agachado", "ENCORVADO", "SALTANDO"}) {
        SCOPED_TRACE(modo);
        ASSERT_EQ(PasoRuta::Load(ref, Nodo((std::string("( IR_A_PUNTO [ .MODO ") + modo + " ] )").c_str()), 3, false),
                  0);
        const int32_t esperado = std::string(modo) == "SALTANDO"    ? MODO_ANDANDO
                                 : std::string(modo) == "corriendo" ? MODO_CORRIENDO
                                 : std::string(modo) == "Agachado"  ? MODO_AGACHADO
                                 : std::string(modo) == "ENCORVADO" ? MODO_ENCORVADO
                                                                    : MODO_ANDANDO;
        EXPECT_EQ(static_cast<PasoIrAPunto*>(ref.paso)->modo, esperado);
        EXPECT_FLOAT_EQ(static_cast<PasoIrAPunto*>(ref.paso)->velocidad, 3.0f);
        EXPECT_EQ(static_cast<PasoIrAPunto*>(ref.paso)->escenario, -1);
    }
    ref.Libera();
}

TEST_F(Rutas, NombreTipoYFallosDeLectura) {
    // esCodigo and codigo describe the route's name. Exactly four letters make it a code as well,
    // so RUTA gives 0x52555441, while the five letters of RUTAS leave both at 0.
    struct Caso {
        const char* texto;
        int resultado;
        int32_t tipo;
        uint8_t esCodigo;
        int32_t codigo;
    };
    const Caso casos[] = {
        {"[ .NOMBRE RUTA .TIPO JUMP .ESCALAS ( ( AGACHARSE ) ) ]", 0, RUTA_JUMP, 1, 0x52555441},
        {"[ .NOMBRE RUTAS .TIPO EXIT .ESCALAS ( ( AGACHARSE ) ) ]", 0, RUTA_EXIT, 0, 0},
        // The kind is compared exactly: "loop" is a ping-pong, unfolded into a loop.
        {"[ .TIPO loop .ESCALAS ( ( AGACHARSE ) ) ]", 0, RUTA_LOOP, 0, 0},
        {"[ .TIPO TOTAL_STOPPED .ESCALAS ( ( AGACHARSE ) ) ]", 0, RUTA_TOTAL_STOPPED, 0, 0},
        {"[ .TIPO STOPPED .ESCALAS ( ( AGACHARSE ) ) ]", 0, RUTA_STOPPED, 0, 0},
        {"[ .NOMBRE RUTA ]", 1, RUTA_PINGPONG, 0, 0},
        {"[ .ESCALAS ( ) ]", 1, RUTA_PINGPONG, 0, 0},
        // Only kind-0 steps, or a step without keyword, fail the route.
        {"[ .ESCALAS ( ( esperar ) ( bailar [ ] ) ) ]", 1, RUTA_PINGPONG, 0, 0},
        {"[ .ESCALAS ( ( AGACHARSE ) ( ) ) ]", 1, RUTA_PINGPONG, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Ruta r;
        ASSERT_EQ(Lee(r, c.texto), c.resultado);
        EXPECT_EQ(r.valida, c.resultado == 0 ? 1 : 0);
        // A failed route is only checked for being invalid and having no steps. The type and code
        // columns of those rows are not compared.
        if (c.resultado) {
            EXPECT_TRUE(r.pasos.empty());
            continue;
        }
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.nombreEsCodigo, c.esCodigo);
        EXPECT_EQ(r.codigoNombre, c.codigo);
    }
    // With nothing but steps in the text, the name gets a placeholder, the speed is 1.5 and the
    // iterations are 0. The second read goes into the same route and replaces those values. Its
    // BUCLE names no follow-up route, so that name gets the same placeholder.
    Ruta r;
    ASSERT_EQ(Lee(r, "[ .ESCALAS ( ( AGACHARSE ) ) ]"), 0);
    EXPECT_STREQ(r.nombre, "----RUTA SIN NOMBRE---");
    EXPECT_FLOAT_EQ(r.velocidad, 1.5f);
    EXPECT_EQ(r.iteraciones, 0);
    ASSERT_EQ(Lee(r, "[ .BUCLE [ .ITERACIONES 3 ] .ESCALAS ( ( AGACHARSE ) ) ]"), 0);
    EXPECT_EQ(r.iteraciones, 3);
    EXPECT_STREQ(r.rutaAlFinal, "----RUTA SIN NOMBRE---");
}

TEST(RutaCursor, AvanceYCodigosDeFin) {
    // The positions are written as step, direction and iterations. Going back from step 0 turns to
    // step 1, not 0, because step 0 has just been done, and this counts as an iteration. A limit
    // of 0 never completes; with a limit of 2, going from 1 to 2 does.
    struct Caso {
        const char* nombre;
        int32_t tipo;
        int32_t iteraciones;
        PosicionRuta antes;
        PosicionRuta despues;
        int resultado;
    };
    // A route of 4 steps.
    const Caso casos[] = {
        {"marcha atras al inicio", RUTA_LOOP, 0, {0, -1, 0}, {1, 1, 1}, AVANCE_MOVIDO},
        {"marcha atras completa", RUTA_LOOP, 2, {0, -1, 1}, {1, 1, 2}, AVANCE_ITERACIONES_COMPLETAS},
        {"paso intermedio", RUTA_EXIT, 0, {1, 1, 0}, {2, 1, 0}, AVANCE_MOVIDO},
        {"pingpong vuelve", RUTA_PINGPONG, 0, {3, 1, 0}, {2, -1, 0}, AVANCE_MOVIDO},
        {"bucle sin BUCLE", RUTA_LOOP, 0, {3, 1, 0}, {0, 1, 1}, AVANCE_MOVIDO},
        {"bucle segunda vuelta", RUTA_LOOP, 2, {3, 1, 1}, {0, 1, 2}, AVANCE_ITERACIONES_COMPLETAS},
        {"salto", RUTA_JUMP, 0, {3, 1, 0}, {0, 1, 0}, AVANCE_SALTO_AL_INICIO},
        {"exit", RUTA_EXIT, 0, {3, 1, 0}, {4, 1, 0}, AVANCE_FIN_EXIT},
        {"stopped llega", RUTA_STOPPED, 0, {3, 1, 0}, {4, 1, 0}, AVANCE_PARADO},
        {"stopped sigue", RUTA_STOPPED, 0, {4, 1, 0}, {4, 1, 1}, AVANCE_PARADO},
        {"total stopped", RUTA_TOTAL_STOPPED, 0, {3, 1, 0}, {4, 1, 0}, AVANCE_MOVIDO},
        {"total stopped queda", RUTA_TOTAL_STOPPED, 0, {4, 1, 0}, {5, 1, 0}, AVANCE_MOVIDO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The route is filled in by hand and has no step objects. AvanzaCursor needs only the
        // type, the step count and the iteration limit. At step 3, the last one, JUMP goes to 0
        // without counting, EXIT and STOPPED go to 4, one past the end, and TOTAL_STOPPED keeps
        // counting up beyond it.
        Ruta r;
        r.tipo = c.tipo;
        r.numPasos = 4;
        r.iteraciones = c.iteraciones;
        PosicionRuta p = c.antes;
        EXPECT_EQ(r.AvanzaCursor(p), c.resultado);
        EXPECT_EQ(p.paso, c.despues.paso);
        EXPECT_EQ(p.sentido, c.despues.sentido);
        EXPECT_EQ(p.iteraciones, c.despues.iteraciones);
    }
}

TEST_F(Rutas, GetPasoSoloDentroDeLosPasos) {
    Ruta r;
    ASSERT_EQ(Lee(r, "[ .TIPO JUMP .ESCALAS ( ( AGACHARSE ) ( ESPERAR [ .TIEMPO 2 ] ) ) ]"), 0);
    // Cursors do hold such values: -1 before the first advance and the step count or more after
    // the end. GetPaso must answer null there and not index the list. With two steps only 0 and 1
    // are valid, and the direction doesn't matter.
    for (int32_t paso : {-1, -5, 2, 100}) EXPECT_EQ(r.GetPaso({paso, 1, 0}), nullptr) << paso;
    ASSERT_NE(r.GetPaso({1, -1, 0}), nullptr);
    EXPECT_EQ(r.GetPaso({1, -1, 0})->GetTipo(), PR_ESPERAR);
}

// A route with a step of every kind that has fields.
const char* const kTodos = "[ .NOMBRE COMPLETA .TIPO LOOP .VEL 2.5 .BUCLE [ .ITERACIONES 2 .RUTA_AL_FINAL OTRA ]\n"
                           "  .ESCALAS (\n"
                           "  ( POSE_COSTUMBRISTA [ .XYZ ( 1 2 3 ) .POSES ( [ .ANGULO 45 .PORCENTAJEANIM2 0.5 ] "
                           "[ .XYZ ( 4 5 6 ) ] ) ] )\n"
                           "  ( IR_A_PUNTO [ .XYZ ( 7 8 9 ) .MODO ENCORVADO ] )\n"
                           "  ( ESPERAR [ .TIEMPO 30 ] ) ( ENCARARSE [ .ANGULO 270 ] )\n"
                           "  ( IR_A_TRANSFER [ .IDA PUERTA1 .VUELTA PUERTA2 .VEL 4 ] )\n"
                           "  ( LANZAR_TRIGGER [ .TRIGGER FUEG ] ) ( ENLAZAR_CON_RUTA [ .RUTA SIGUE ] )\n"
                           "  ( POSE_REPETIDA [ .REPETICIONES 3 ] ) ( BUCEAR ) ( bailar [ ] ) ) ]";

// Returns the bytes a route saves. Writing succeeds for a route that isn't valid too, which gives
// a single byte.
std::vector<uint8_t> Guarda(Ruta& r) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(r.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

TEST_F(Rutas, GuardarYCargarDevuelveLaMismaRuta) {
    Ruta r;
    ASSERT_EQ(Lee(r, kTodos), 0);
    // The type is LOOP, so nothing is unfolded and the ten steps are saved as written, including
    // the last one, whose word is unknown and whose kind is PR_NINGUNO. The CRUT tag stands after
    // the valid byte and again at the very end.
    const std::vector<uint8_t> bytes = Guarda(r);
    ASSERT_GT(bytes.size(), 94u);
    EXPECT_EQ(std::memcmp(bytes.data() + 1, "CRUT", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 4, "CRUT", 4), 0);

    Ruta c;
    auto lector = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, lector.get()), 0) << lector->GetError();
    EXPECT_EQ(Tipos(c), Tipos(r));
    EXPECT_EQ(c.valida, 1);
    EXPECT_STREQ(c.nombre, "COMPLETA");
    EXPECT_STREQ(c.rutaAlFinal, "OTRA");
    EXPECT_EQ(c.iteraciones, 2);
    EXPECT_FLOAT_EQ(c.velocidad, 2.5f);
    auto* pose = static_cast<PasoPoseCostumbrista*>(c.pasos[0].paso);
    ASSERT_EQ(pose->poses.size(), 2u);
    EXPECT_FLOAT_EQ(pose->poses[1].pos.z, 6.0f);
    // 45 degrees is an eighth of a turn, 2^32 / 8 = 536870912.
    EXPECT_EQ(pose->poses[0].angulo, 536870912u);
    auto* transfer = static_cast<PasoIrATransfer*>(c.pasos[4].paso);
    EXPECT_STREQ(transfer->nombreVuelta, "PUERTA2");
    EXPECT_FLOAT_EQ(transfer->velocidad, 4.0f);
    EXPECT_EQ(static_cast<PasoLanzarTrigger*>(c.pasos[5].paso)->codigo, 0x46554547);
    // Saving the loaded route again must give the same bytes. This covers the saved fields that
    // the checks above don't look at one by one.
    EXPECT_EQ(Guarda(c), bytes);
}

TEST_F(Rutas, GuardadoDanadoFallaSinPasosNiValidez) {
    Ruta r;
    ASSERT_EQ(Lee(r, kTodos), 0);
    const std::vector<uint8_t> bytes = Guarda(r);
    // The first step is the pose step: holder byte at 94, its kind at 99, presence at 103, the
    // step's own kind at 107, its point and polygon, then the pose count at 131.
    int32_t poses = 0;
    // Confirms that offset 131 really holds the pose count, which is 2 here. If the saved layout
    // changes, this fails first, and the offsets in the table have to be worked out again.
    std::memcpy(&poses, bytes.data() + 131, 4);
    ASSERT_EQ(poses, 2);
    // Each case overwrites one four-byte value of a good save. Counts are tried as negative, as
    // far larger than the data, and as 40, which looks plausible but doesn't fit the two poses
    // saved. Offset 107 gets a valid kind that disagrees with the holder's kind at 99.
    struct Caso {
        const char* nombre;
        size_t offset;
        int32_t valor;
    };
    const Caso casos[] = {
        {"pasos negativos", 9, -1},   {"pasos mas alla del guardado", 9, 0x7fffffff},
        {"tipo negativo", 99, -3},    {"tipo propio distinto", 107, PR_ESPERAR},
        {"poses negativas", 131, -2}, {"poses mas alla del guardado", 131, 0x10000000},
        {"poses de mas", 131, 40},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Starts from the undamaged bytes each time, so that only one value is wrong per case.
        std::vector<uint8_t> malos = bytes;
        std::memcpy(malos.data() + c.offset, &c.valor, 4);
        Ruta l;
        auto lector = Lector(malos);
        // A failed load must also drop the steps it had already read, or the route would be left
        // half filled.
        EXPECT_EQ(l.Serializa(0, lector.get()), 1);
        EXPECT_EQ(l.valida, 0);
        EXPECT_TRUE(l.pasos.empty());
    }
    // Every cut short of the end fails the same way.
    for (size_t n = 1; n < bytes.size(); n++) {
        Ruta l;
        auto lector = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        // ASSERT stops at the first bad length and prints it, where EXPECT could repeat the
        // failure for hundreds of cuts.
        ASSERT_EQ(l.Serializa(0, lector.get()), 1) << n;
        ASSERT_EQ(l.valida, 0);
        ASSERT_TRUE(l.pasos.empty());
    }
    // A route saved as not valid is a byte 0 and loads as such.
    Ruta vacia;
    const std::vector<uint8_t> cero = Guarda(vacia);
    EXPECT_EQ(cero, std::vector<uint8_t>{0});
}

} // namespace
