// Mission rules with their conditions and operations, read from mission text and run tick by tick.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/Condicion.h"
#include "Juego/Mision/ConjuntoBichos.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorAlarmas.h"
#include "Juego/Mision/GestorReglas.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/Operacion.h"
#include "Juego/Mision/VariablesMision.h"
#include "Juego/Registros/RegistrosClases.h"
#include "comun/StreamBytes.h"
#include "PruebaMision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs mission rules from text and judges them by the events they launch. CargaReglas wraps the
// rules in a mission with flags and variables, and TextoRegla builds a rule that launches one
// event when it holds and another when it does not. A test sets flags or throws events, calls
// Update for each tick, and then counts with Veces what reached the recording services. Other
// tests run operations directly, save a mission midway and load it into another, or delete
// creatures that conditions refer to.
class Reglas : public PruebaMision {
protected:
    // The mission with flags A, B and OUT, and the rules of "reglas".
    int CargaReglas(const std::string& reglas, const std::string& extra = "") {
        // The order of the variables matters: the event test reads N as variables[0] and T as
        // variables[1].
        const std::string t = "[ .FLAGS ( A B OUT ) .VARIABLES ( [ .VAR N .TIPO INT .VALOR 0 ]"
                              " [ .VAR T .TIPO STR .VALOR HOLA ] ) " +
                              extra + " .REGLAS ( " + reglas + " ) ]";
        return mision.Load(Nodo(t.c_str()), "PRUEBA");
    }
    uint8_t Flag(const char* n) { return mision.GetFlags()->GetValor(n); }
    void SetFlag(const char* n, uint8_t v) { mision.GetFlags()->SetValor(n, v); }
    // How many times the event reached the application state.
    size_t Veces(int32_t codigo) const {
        size_t n = 0;
        for (int32_t e : servicios.eventos) n += e == codigo;
        return n;
    }
    Regla& GetRegla(size_t i) { return *mision.GetReglas()->reglas.at(i); }
};

// The first letter goes in the top byte, as Codigo packs it: S 0x53, I 0x49, E 0x45, V 0x56.
constexpr int32_t kSi = 0x53494556; // "SIEV"
constexpr int32_t kNo = 0x4E4F4556; // "NOEV"

// A rule on flag A (or the given conditions) that launches SIEV, and NOEV when it does not hold.
std::string TextoRegla(const char* cabecera, const char* condiciones = "( CondFlagIntendencia [ .NOMBREFLAG A ] )") {
    return std::string("[ ") + cabecera + " .CONDICIONES ( " + condiciones +
           " ) .OPERACIONES ( ( OperLanzaEvento [ .EVENTO SIEV ] ) )"
           " .OPERACIONES_CUANDO_NO_SE_CUMPLE ( ( OperLanzaEvento [ .EVENTO NOEV ] ) ) ]";
}

} // namespace

TEST_F(Reglas, CombinacionYCuandoEjecutarSoloEnSuFormaExacta) {
    const char* dos = "( CondFlagIntendencia [ .NOMBREFLAG A ] ) ( CondFlagIntendencia [ .NOMBREFLAG B ] )";
    ASSERT_EQ(CargaReglas(TextoRegla(".TIPOANDOR or .CUANDOEJECUTAR sololaprimeravez", dos) +
                          TextoRegla(".TIPOANDOR OR", dos)),
              0);
    // The keywords must be in capitals. A lower-case "or" leaves the rule at AND, and
    // "sololaprimeravez" leaves it running each time it holds.
    EXPECT_EQ(GetRegla(0).combinacion, Regla::AND);
    EXPECT_EQ(GetRegla(0).soloPrimeraVez, 0);
    EXPECT_EQ(GetRegla(1).combinacion, Regla::OR);
    SetFlag("A", 1);
    mision.Update();
    EXPECT_EQ(Veces(kSi), 1u) << "only the OR rule holds with one of two";
    EXPECT_EQ(Veces(kNo), 1u);
    SetFlag("B", 1);
    mision.Update();
    mision.Update();
    // One launch from the first tick, plus two rules on each of two more ticks: 1 + 2 * 2 = 5.
    EXPECT_EQ(Veces(kSi), 5u) << "both hold, and the first runs every time";
    // The first tick, when this rule ran its other operations, is not counted.
    EXPECT_EQ(GetRegla(0).vecesEjecutada, 2u);
}

TEST_F(Reglas, ListasVaciasDejanLaReglaInactivaYNoHaceNada) {
    testing::internal::CaptureStderr();
    // Four rules with one fault each: no conditions, no operations, an unknown condition class,
    // and a flag the mission does not have. The load still returns 0, since a bad rule is reported
    // and switched off without failing the mission.
    ASSERT_EQ(CargaReglas("[ .NOMBRE SIN_COND .CONDICIONES ( ) .OPERACIONES ( ( OperLanzaEvento [ .EVENTO SIEV ] ) )"
                          "  .OPERACIONES_CUANDO_NO_SE_CUMPLE ( ( OperLanzaEvento [ .EVENTO NOEV ] ) ) ]"
                          "[ .NOMBRE SIN_OPER .CONDICIONES ( ( CondFlagIntendencia [ .NOMBREFLAG A ] ) )"
                          "  .OPERACIONES_CUANDO_NO_SE_CUMPLE ( ( OperLanzaEvento [ .EVENTO NOEV ] ) ) ]"
                          "[ .NOMBRE DESCONOCIDA .CONDICIONES ( ( CondQueNoExiste [ ] ) )"
                          "  .OPERACIONES ( ( OperLanzaEvento [ .EVENTO SIEV ] ) ) ]"
                          "[ .NOMBRE MALA .CONDICIONES ( ( CondFlagIntendencia [ .NOMBREFLAG NINGUNO ] ) )"
                          "  .OPERACIONES ( ( OperLanzaEvento [ .EVENTO SIEV ] ) ) ]"),
              0);
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* n : {"SIN_COND", "SIN_OPER", "DESCONOCIDA", "MALA"}) {
        SCOPED_TRACE(n);
        EXPECT_NE(err.find(std::string("mission PRUEBA: rule ") + n + " stays inactive"), std::string::npos) << err;
    }
    EXPECT_NE(err.find("CondQueNoExiste"), std::string::npos);
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(GetRegla(i).activa, 0);
    // Inactive rules do not run their not-fulfilled operations either, so no NOEV may appear.
    for (int i = 0; i < 3; i++) mision.Update();
    EXPECT_TRUE(servicios.eventos.empty());
}

TEST_F(Reglas, PrimeraVezCorreSusOtrasOperacionesHastaCumplirseYLuegoNada) {
    ASSERT_EQ(CargaReglas(TextoRegla(".CUANDOEJECUTAR SOLOLAPRIMERAVEZ")), 0);
    for (int i = 0; i < 4; i++) mision.Update();
    EXPECT_EQ(Veces(kNo), 4u);
    SetFlag("A", 1);
    for (int i = 0; i < 3; i++) mision.Update();
    SetFlag("A", 0);
    mision.Update();
    // Three ticks with A set launch SIEV once. The rule is then inactive, so clearing A again adds
    // no fifth NOEV.
    EXPECT_EQ(Veces(kSi), 1u);
    EXPECT_EQ(Veces(kNo), 4u);
    EXPECT_EQ(GetRegla(0).activa, 0);
}

TEST_F(Reglas, NegadaConTicksParaTrueCuentaSobreLaMision) {
    ASSERT_EQ(CargaReglas(TextoRegla("", "( CondFlagIntendencia [ .NOMBREFLAG A .NEGADA 1 .TICKSPARATRUE 3 ] )")), 0);
    // A stays 0, so each negated test is true; an A of 1 in between does not start the count over.
    const uint8_t a[] = {0, 0, 1, 0, 0};
    // Running totals after each tick. The true tests are at ticks 0, 1, 3 and 4, so the count goes
    // 1, 2, 2, 3, 4 and the rule fires at the last two.
    const size_t si[] = {0, 0, 0, 1, 2};
    for (size_t i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        SetFlag("A", a[i]);
        mision.Update();
        EXPECT_EQ(Veces(kSi), si[i]);
    }
}

TEST_F(Reglas, EventosRetenidosSiempreYContados) {
    // Four rules listen to the same event: latched by default, checked afresh with "siempre",
    // needing three occurrences while counting in N, and counting in the text variable T.
    ASSERT_EQ(CargaReglas(TextoRegla("", "( CondEvento [ .EVENTO EVU2 ] )") +
                          TextoRegla("", "( CondEvento [ .EVENTO EVU2 .CUANDOCOMPROBAR siempre ] )") +
                          TextoRegla("", "( CondEvento [ .EVENTO EVU2 .NUM_MINIMO 3 .VARCONT N ] )") +
                          TextoRegla("", "( CondEvento [ .EVENTO EVU2 .VARCONT T ] )")),
              0);
    auto valor = [&](size_t regla) { return GetRegla(regla).condiciones[0]->valor; };
    mision.Update();
    // The values are 0 or 1, so a zero sum means that none of the three conditions is true before
    // the event comes.
    EXPECT_EQ(valor(0) + valor(1) + valor(2), 0);
    const int32_t esperado[] = {1, 2, 3};
    for (int32_t n : esperado) {
        SCOPED_TRACE(n);
        mision.LanzaEvento(Codigo("EVU2"));
        // The counter goes up inside LanzaEvento, before any Update has checked the condition.
        EXPECT_EQ(mision.GetVariables()->variables[0].entero, n);
        mision.Update();
        EXPECT_EQ(valor(0), 1);
        EXPECT_EQ(valor(1), 1) << "true on the check after each occurrence";
        EXPECT_EQ(valor(2), n == 3 ? 1 : 0);
        mision.Update();
        EXPECT_EQ(valor(0), 1) << "latched by default";
        EXPECT_EQ(valor(1), 0);
    }
    EXPECT_EQ(mision.GetVariables()->variables[1].texto, "HOLA") << "a text variable keeps its value";
}

TEST_F(Reglas, BichosMuertosPorCantidadYPorcentaje) {
    Bicho* b[3] = {Crea("B1"), Crea("B2"), Crea("B3")};
    struct Caso {
        const char* claves;
        int muertosParaTrue; // -1: the rule stays inactive
    };
    // With neither an amount nor a percentage, the whole list must be dead. A percentage is cut
    // down to a whole number: 50 of three is 1.5 and needs 1, 66.7 of three is 2.001 and needs 2.
    // Giving both keys, or a list that does not exist, leaves the rule inactive.
    const Caso casos[] = {
        {".BICHOS TRES", 3},
        {".BICHOS TRES .PORCENTAJE 50", 1},
        {".BICHOS TRES .PORCENTAJE 100", 3},
        {".BICHOS TRES .PORCENTAJE 66.7", 2},
        {".BICHOS DOS .PORCENTAJE 50", 1},
        {".BICHOS TRES .CANTIDAD 2", 2},
        {".BICHOS TRES .CANTIDAD 0", 0},
        {".BICHOS TRES .CANTIDAD 1 .PORCENTAJE 50", -1},
        {".BICHOS NINGUNA", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves);
        // The cases share the three creatures, so the deaths of the previous case are undone
        // first.
        for (Bicho* x : b) x->flagsEstado = 0;
        const std::string cond = std::string("( CondBichosMuertos [ ") + c.claves + " ] )";
        testing::internal::CaptureStderr();
        ASSERT_EQ(CargaReglas(TextoRegla("", cond.c_str()), ".LISTAS_BICHOS ( [ .NOMBRE TRES .BICHOS ( B1 B2 B3 ) ]"
                                                            " [ .NOMBRE DOS .BICHOS ( B1 B2 ) ] )"),
                  0);
        // Ends the capture and drops the text; Google Test allows one stderr capture at a time,
        // and the next case starts its own.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(GetRegla(0).activa, c.muertosParaTrue >= 0 ? 1 : 0);
        if (c.muertosParaTrue < 0) continue;
        for (int muertos = 0; muertos <= 3; muertos++) {
            SCOPED_TRACE(muertos);
            // Each round kills one more creature, in list order, by setting bit 0x01. Round 0
            // kills nobody, which is what the .CANTIDAD 0 case needs in order to be true at once.
            if (muertos > 0) b[muertos - 1]->flagsEstado |= 0x01;
            mision.Update();
            EXPECT_EQ(GetRegla(0).condiciones[0]->valor, muertos >= c.muertosParaTrue ? 1 : 0);
        }
    }
}

TEST_F(Reglas, OperacionesDeFlagYTeletransporte) {
    Bicho* b = Crea("VIAJERO");
    b->angulo = 0x12345678u;
    ASSERT_EQ(CargaReglas(TextoRegla("", "( CondFlagIntendencia [ .NOMBREFLAG A .VALORQUEMEACTIVA 0 ] )")), 0);
    struct Caso {
        const char* op;
        uint8_t out;
    };
    // Without .SETALVALOR the flag becomes 1, and a 7 is stored as 1. With .FLN 2 the flag is left
    // alone and keeps its 9.
    const Caso casos[] = {{"[ .NOMBREFLAG OUT ]", 1},
                          {"[ .NOMBREFLAG OUT .SETALVALOR 0 ]", 0},
                          {"[ .NOMBREFLAG OUT .SETALVALOR 7 ]", 1},
                          {"[ .FLN 2 .NOMBREFLAG OUT ]", 9}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.op);
        OperCambiaFlagIntendencia op;
        // The operation does not belong to a loaded rule, so its mission is set by hand; the copy
        // read from the stream needs the same.
        op.mision = &mision;
        EXPECT_EQ(op.Load(Nodo(c.op)), 0);
        // None of these operations writes a 9, so finding it after Run means the flag was not
        // touched.
        SetFlag("OUT", 9);
        op.Run();
        EXPECT_EQ(Flag("OUT"), c.out);
        // Saved and loaded, it does the same.
        StreamBytes s;
        ASSERT_EQ(op.Serializa(1, &s), 0);
        OperCambiaFlagIntendencia otra;
        otra.mision = &mision;
        ASSERT_EQ(otra.Serializa(0, &s), 0);
        SetFlag("OUT", 9);
        otra.Run();
        EXPECT_EQ(Flag("OUT"), c.out);
    }

    OperTeletransporta tele;
    EXPECT_EQ(tele.Load(Nodo("[ .BICHO VIAJERO .POS ( 10 20 3 ) .ANGULO 90 ]")), 0);
    tele.Run();
    // A full turn is 2^32, so 90 degrees is 2^32 / 4 = 0x40000000.
    EXPECT_EQ(b->angulo, 0x40000000u);
    EXPECT_FLOAT_EQ(b->pos[0], 10.0f);
    EXPECT_FLOAT_EQ(b->pos[2], 3.0f);
    OperTeletransporta sinAngulo;
    EXPECT_EQ(sinAngulo.Load(Nodo("[ .BICHO VIAJERO .POS ( 5 5 0 ) .HACER_INVISIBLE 1 ]")), 0);
    sinAngulo.Run();
    EXPECT_EQ(b->angulo, 0x40000000u) << "without ANGULO the heading stays";
    EXPECT_FLOAT_EQ(b->pos[1], 5.0f);
    // No creature, no position, two coordinates, and extra entries that are not numbers.
    const char* malas[] = {"[ .POS ( 1 2 3 ) ]", "[ .BICHO VIAJERO ]", "[ .BICHO VIAJERO .POS ( 1 2 ) ]",
                           "[ .BICHO VIAJERO .POS ( 1 2 3 A B ) ]"};
    for (const char* m : malas) {
        SCOPED_TRACE(m);
        OperTeletransporta t;
        EXPECT_EQ(t.Load(Nodo(m)), 1);
        // A failed Load still sets the valid byte, so the return value is what tells the failure.
        EXPECT_EQ(t.valido, 1);
    }
}

TEST_F(Reglas, InsertarEnInventarioSinSitioDejaElObjetoALosPies) {
    Bicho* caja = Crea("CAJA");
    Bicho* llave = Crea("LLAVE");
    caja->pos[0] = 40, caja->pos[1] = 50, caja->angulo = 0x100;
    ASSERT_EQ(CargaReglas(TextoRegla("")), 0);
    OperInsEnInventario op;
    op.mision = &mision;
    ASSERT_EQ(op.Load(Nodo("[ .BICHO LLAVE .BICHO_CONTENEDOR CAJA ]")), 0);
    op.Resolve();
    op.Run();
    // The key takes the crate's position and heading but gets no container: it lies beside the
    // crate, not inside it.
    EXPECT_FLOAT_EQ(llave->pos[0], 40.0f);
    EXPECT_FLOAT_EQ(llave->pos[1], 50.0f);
    EXPECT_EQ(llave->angulo, 0x100u);
    EXPECT_EQ(llave->contenedor, nullptr);
}

TEST_F(Reglas, GuardadasAMitadSiguenComoIban) {
    ASSERT_EQ(
        CargaReglas(TextoRegla("", "( CondFlagIntendencia [ .NOMBREFLAG A .NEGADA 1 .TICKSPARATRUE 3 ] )") +
                    TextoRegla(".CUANDOEJECUTAR SOLOLAPRIMERAVEZ", "( CondEvento [ .EVENTO EVU2 .NUM_MINIMO 2 ] )") +
                    "[ .NOMBRE INACTIVA .CONDICIONES ( ) .OPERACIONES ( ) ]"),
        0);
    // Two ticks bring the negated condition to 2 of its 3, and the event then thrown gives the
    // second rule 1 of its 2. The save is made with both halfway and with that event not yet
    // followed by an Update.
    mision.Update();
    mision.Update();
    mision.LanzaEvento(Codigo("EVU2"));
    StreamBytes a;
    ASSERT_EQ(mision.SerializaPartida(1, &a), 0);
    // The second mission loads no text; its rules, flags and counters come from the stream alone.
    // Start is called after the load and before it is saved or ticked.
    Mision otra;
    ASSERT_EQ(otra.SerializaPartida(0, &a), 0) << a.GetError();
    otra.Start();
    StreamBytes b;
    ASSERT_EQ(otra.SerializaPartida(1, &b), 0);
    // Equal bytes show that loading loses nothing and that Start changes nothing that is saved.
    EXPECT_EQ(a.datos, b.datos);
    ASSERT_EQ(otra.GetReglas()->reglas.size(), 3u);
    EXPECT_EQ(otra.GetReglas()->reglas[2]->activa, 0);
    // Both missions go on alike: the third negated check fires, the second event completes.
    for (Mision* m : {&mision, &otra}) {
        // Both missions report to the same services, so the record is emptied before each one's
        // turn.
        servicios.eventos.clear();
        m->Update();
        EXPECT_EQ(Veces(kSi), 1u);
        m->LanzaEvento(Codigo("EVU2"));
        m->Update();
        // One launch from the tick before, one more from the negated rule, which goes on firing,
        // and one from the event rule, which then switches itself off.
        EXPECT_EQ(Veces(kSi), 3u);
        EXPECT_EQ(m->GetReglas()->reglas[1]->activa, 0);
    }
}

TEST_F(Reglas, GuardadoConClaseDesconocidaOCuentaMentirosaFalla) {
    ASSERT_EQ(CargaReglas(TextoRegla("")), 0);
    StreamBytes a;
    ASSERT_EQ(mision.GetReglas()->Serializa(1, &a), 0);
    // The first condition's class name follows the 8-byte head, the array word, the rule's 60
    // bytes, its array word and the name's length.
    const size_t nombre = 8 + 4 + 60 + 4 + 4;
    // Makes sure the offset, 80 in all, really points at the class name; otherwise the change
    // below would spoil some other field and the test would prove nothing.
    ASSERT_EQ(std::memcmp(a.datos.data() + nombre, "CondFlagIntendencia", 19), 0);
    auto malo = a.datos;
    malo[nombre] = 'X';
    GestorReglas g;
    StreamBytes r;
    r.datos = malo;
    EXPECT_EQ(g.Serializa(0, &r), 1);
    malo = a.datos;
    const uint32_t enorme = 0x7FFFFFFF;
    // Puts a huge count in the second word of the head. The load must refuse it, as the stream
    // cannot hold that many entries.
    std::memcpy(malo.data() + 4, &enorme, 4);
    StreamBytes r2;
    r2.datos = malo;
    GestorReglas g2;
    EXPECT_EQ(g2.Serializa(0, &r2), 1);
}

TEST_F(Reglas, ListaDeEventosYObjetoDeUnTipo) {
    Bicho* guardia = Crea("GUARDIA");
    Bicho* llave = Crea("LLAVE_1", TPB_NULO);
    ASSERT_EQ(CargaReglas(TextoRegla("", "( CondListaEventos [ .EVENTOS ( EVU1 EVU2 ) .NECESARIOS_TODOS 1 ] )") +
                          TextoRegla("", "( CondTipoBichoEnBichos [ .BICHO GUARDIA .TIPO_BICHO TPB_LLAVE ] )")),
              0);
    // The condition is cast to its own class below, so the rule must have loaded properly first.
    ASSERT_EQ(GetRegla(1).activa, 1);
    mision.Update();
    mision.LanzaEvento(Codigo("EVU1"));
    mision.Update();
    EXPECT_EQ(GetRegla(0).condiciones[0]->valor, 0);
    mision.LanzaEvento(Codigo("EVU2"));
    mision.Update();
    EXPECT_EQ(GetRegla(0).condiciones[0]->valor, 1) << "events of different ticks all count";

    // Handing the item over turns the condition true at once, with no search of the contents.
    auto& tipo = static_cast<CondTipoBichoEnBichos&>(*GetRegla(1).condiciones[0]);
    EXPECT_EQ(tipo.valor, 0);
    // The key was created with a neutral type and takes the wanted one here, read from the
    // condition itself.
    llave->tipo = tipo.tipoBicho;
    mision.OnInteraccion(llave, guardia);
    // The handover stores the answer and marks it clean. The key's container was never set, so the
    // true value after the next Update comes from this stored answer and not from a search.
    EXPECT_EQ(tipo.cacheado, 1);
    EXPECT_EQ(tipo.sucio, 0);
    mision.Update();
    EXPECT_EQ(tipo.valor, 1);
    mision.OnInteraccionReglas(llave, guardia);
    EXPECT_EQ(tipo.sucio, 1) << "taken away, the contents are searched again";
    mision.Update();
    // This time the contents are searched, and since the key has no container the search finds
    // nothing.
    EXPECT_EQ(tipo.valor, 0);
}

TEST_F(Reglas, SustituirCambiaLosSitiosYApagarLaAlarmaIgnoraElTiempo) {
    Bicho* sale = Crea("SALE");
    Bicho* entra = Crea("ENTRA");
    sale->pos[0] = 10, sale->angulo = 1;
    entra->pos[0] = 90, entra->angulo = 2;
    entra->flagsEstado = 0x4000000;
    ASSERT_EQ(CargaReglas(TextoRegla(""), ".ALARMAS [ .LISTA_ALARMAS ( [ .NOMBRE SIRENA ] ) ]"), 0);
    OperSustituyeBicho op;
    ASSERT_EQ(op.Load(Nodo("[ .DESAPARECE SALE .APARECE ENTRA ]")), 0);
    op.Run();
    EXPECT_FLOAT_EQ(entra->pos[0], 10.0f);
    EXPECT_EQ(entra->angulo, 1u);
    EXPECT_FLOAT_EQ(sale->pos[0], 90.0f);
    EXPECT_EQ(sale->angulo, 2u);
    // Bit 0x4000000 changes owner together with position and heading: it began on ENTRA and ends
    // on SALE.
    EXPECT_TRUE(sale->flagsEstado & 0x4000000);
    EXPECT_FALSE(entra->flagsEstado & 0x4000000);
    OperSustituyeBicho falta;
    EXPECT_EQ(falta.Load(Nodo("[ .DESAPARECE SALE ]")), 1);

    OperActivaAlarma enciende, apaga;
    enciende.mision = apaga.mision = &mision;
    // The lower-case name still finds SIRENA, so case does not matter in alarm names.
    ASSERT_EQ(enciende.Load(Nodo("[ .ALARMA sirena .TIEMPO 30 ]")), 0);
    ASSERT_EQ(apaga.Load(Nodo("[ .ALARMA SIRENA .ACTIVAR 0 .TIEMPO 999 ]")), 0);
    enciende.Run();
    Alarma& a = mision.GetAlarmas()->alarmas[0];
    EXPECT_EQ(a.estado, Alarma::SONANDO);
    EXPECT_EQ(a.cuenta, 30);
    apaga.Run();
    EXPECT_EQ(a.estado, Alarma::TERMINANDO);
    // Switching off sets a count of 50 of its own; the 999 from the text is not used.
    EXPECT_EQ(a.cuenta, 50);
    OperActivaAlarma sinNombre;
    EXPECT_EQ(sinNombre.Load(Nodo("[ .TIEMPO 3 ]")), 1);
}

TEST_F(Reglas, UnBichoQueSaleDelMundoDejaDeContarEnLasCondiciones) {
    // $G a guard holding the key $L; $C an empty crate. "sale" is the one the world deletes.
    struct Caso {
        const char* condicion;
        char sale;
        uint8_t antes;
    };
    // "antes" is the value expected before the deletion. The zone case starts at 0, so what it
    // checks is that the pointer to the creature is cleared.
    const Caso casos[] = {
        {"( CondBichoVacio [ .BICHO $C ] )", 'C', 1},
        {"( CondBichosEnBichos [ .BICHO $L .BICHO_CONTENEDOR $G ] )", 'L', 1},
        {"( CondBichosEnBichos [ .BICHO $L .BICHO_CONTENEDOR $G ] )", 'G', 1},
        {"( CondBichosEnBichos [ .BICHO $L .BICHOS_CONTENEDORES GUARDIAS ] )", 'G', 1},
        {"( CondBichoMuerto [ .BICHO $G ] )", 'G', 1},
        {"( CondBichoEnZona [ .BICHO $G .ZONA Z ] )", 'G', 0},
        {"( CondTipoBichoEnBichos [ .BICHO $G .TIPO_BICHO TPB_LLAVE ] )", 'G', 1},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.condicion);
        // Names of their own for each case, so that no earlier case's creatures answer.
        const std::string sufijo = std::to_string(numero++);
        std::string cond = c.condicion;
        // Puts the case number in place of each $, so $G becomes 0G in the first case. The number
        // contains no $, so the loop ends.
        for (size_t p; (p = cond.find('$')) != std::string::npos;) cond.replace(p, 1, sufijo);
        Bicho* guardia = Crea((sufijo + "G").c_str());
        Bicho* llave = Crea((sufijo + "L").c_str(), FindTipoBichoNombre("TPB_LLAVE"));
        Bicho* caja = Crea((sufijo + "C").c_str());
        llave->contenedor = guardia;
        // Bit 0x1 marks the guard dead, which the CondBichoMuerto case needs in order to start
        // true.
        guardia->flagsEstado = 0x1;
        const std::string extra =
            ".ZONAS ( [ .NOMBRE Z ] ) .LISTAS_BICHOS ( [ .NOMBRE GUARDIAS .BICHOS ( " + sufijo + "G ) ] )";
        ASSERT_EQ(CargaReglas(TextoRegla("", cond.c_str()), extra), 0);
        ASSERT_EQ(GetRegla(0).activa, 1);
        // Links the world to the mission so that the deletion below can reach its conditions; the
        // link is cut again at the end of each case.
        mundo.mision = &mision;
        mision.Update();
        // The handover comes between two ticks, so the item-type condition has its answer before
        // "antes" is compared.
        mision.OnInteraccion(llave, guardia);
        mision.Update();
        Condicion& condicion = *GetRegla(0).condiciones[0];
        EXPECT_EQ(condicion.valor, c.antes);

        Bicho* sale = c.sale == 'G' ? guardia : c.sale == 'L' ? llave : caja;
        // The world is about to delete this creature, so the fixture gives up ownership without
        // freeing it; otherwise it would be freed twice. An empty pointer stays in the vector.
        for (auto& b : bichos)
            if (b.get() == sale) b.release();
        ASSERT_EQ(mundo.AddBichoABorrar(sale), 0);
        // The queued creature is destroyed here. From now on "sale" serves just as an address to
        // compare, not as an object to read.
        mundo.BorraBichosPendientes();
        mision.Update();
        EXPECT_EQ(condicion.valor, 0) << "a creature that is gone is in no zone and holds nothing";
        if (auto* zona = dynamic_cast<CondBichoEnZona*>(&condicion)) {
            EXPECT_EQ(zona->objeto.objetivo, nullptr);
        }
        const ConjuntoBichos* guardias = mision.GetListasBichos()->GetConjunto(0);
        ASSERT_NE(guardias, nullptr);
        if (sale == guardia) {
            // The set keeps the member's place and clears its pointer, so at(0) still exists.
            EXPECT_EQ(guardias->miembros.at(0).bicho, nullptr);
        }
        mundo.mision = nullptr;
    }
}
