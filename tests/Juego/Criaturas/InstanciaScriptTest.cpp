// Script instances: starting, nesting, resuming, continuation points, flags and the saved form.
#include "Juego/Criaturas/InstanciaScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "comun/EventosMision.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/StreamGrabacionEscritura.h"

#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class PruebaInstancia : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.gestorNombres = &nombres;
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        nombres.Add(&puesto);
        nombres.Add(&torre);
        grupo.nombre = "PATRULLA";
        grupo.flagsConfigurables = {"ALARMA", "HUIDA"};
        is.Recrea();
    }
    void TearDown() override {
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
    }
    ScriptProvisional* Programa(const char* nombre, bool simple = true) {
        auto s = std::make_unique<ScriptProvisional>();
        s->nombre = nombre;
        s->simple = simple;
        if (!simple) DeclaraVariablesInternas(s->declaracion);
        return grupo.AddScript(std::move(s));
    }
    ResultadoScript Lanza(ScriptProvisional* s, int32_t valor, bool mantener = false) {
        PeticionScript p;
        p.programa = s;
        p.valor = valor;
        p.mantenerAnterior = mantener ? 1 : 0;
        ResultadoScript r;
        is.Start(p, &r);
        EXPECT_EQ(p.iniciada, 1);
        return r;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    Mision mision;
    EventosMision registro;
    EntradaNombre puesto{"PUESTO"};
    EntradaNombre torre{"TORRE"};
    GrupoScript grupo;
    InstanciaScript is;
};

TEST_F(PruebaInstancia, ArrancarSinMantenerInformaDelAnterior) {
    ScriptProvisional* a = Programa("A");
    a->Add(ORD_ESPERAR_INFINITO);
    a->Add(ORD_FIN);
    ScriptProvisional* b = Programa("B");
    b->Add(ORD_ESPERAR_TIEMPO);
    b->Add(ORD_FIN);

    ResultadoScript r = Lanza(a, 7);
    EXPECT_EQ(r.programaActual, a);
    EXPECT_EQ(r.programaAnterior, nullptr);
    EXPECT_EQ(r.valorActual, 7);
    EXPECT_EQ(r.valorAnterior, -1);
    EXPECT_EQ(is.GetCodigo(), ORD_ESPERAR_INFINITO);

    r = Lanza(b, 9);
    EXPECT_EQ(r.programaActual, b);
    EXPECT_EQ(r.programaAnterior, a);
    EXPECT_EQ(r.valorAnterior, 7);
    EXPECT_EQ(r.valorActual, 9);
    EXPECT_EQ(is.numMarcos, 0u);
    EXPECT_EQ(is.GetCodigo(), ORD_ESPERAR_TIEMPO);

    is.Stop(&r);
    EXPECT_EQ(r.programaActual, nullptr);
    EXPECT_EQ(r.programaAnterior, b);
    EXPECT_EQ(r.valorAnterior, 9);
    EXPECT_EQ(is.terminado, 1);
    EXPECT_EQ(is.programa, nullptr);
}

TEST_F(PruebaInstancia, UnMiembroFueraDeJuegoMarcaLosFlagsDelGrupo) {
    ScriptProvisional* a = Programa("A");
    a->flagsGrupoCuandoMiembroMuere = TODOS_MIEMBROS_MUERTOS | (1u << 12);
    a->Add(ORD_ESPERAR_INFINITO);
    a->Add(ORD_FIN);
    Bicho soldado("SOLDADO");
    is.SetYo(&soldado);
    Lanza(a, 0);
    ResultadoScript r;
    is.Stop(&r);
    EXPECT_EQ(grupo.flagsEstado, 0u) << "a member in play leaves the group flags";
    Lanza(a, 0);
    soldado.flagsEstado |= 0x01; // dead
    is.Stop(&r);
    EXPECT_EQ(grupo.flagsEstado, TODOS_MIEMBROS_MUERTOS | (1u << 12));
}

TEST_F(PruebaInstancia, ElUndecimoLanzamientoAnidadoReemplazaASuLlamador) {
    std::vector<ScriptProvisional*> p;
    for (int i = 0; i < 12; i++) {
        p.push_back(Programa(("S" + std::to_string(i)).c_str()));
        p.back()->Add(ORD_ESPERAR_TIEMPO);
        p.back()->Add(ORD_FIN);
    }
    Lanza(p[0], 0);
    for (int i = 1; i <= 10; i++) Lanza(p[size_t(i)], i, true);
    EXPECT_EQ(is.numMarcos, 10u);
    const ResultadoScript r = Lanza(p[11], 11, true);
    EXPECT_EQ(is.numMarcos, 10u);
    EXPECT_EQ(is.programa, p[11]);
    EXPECT_EQ(r.programaAnterior, nullptr) << "the replaced caller is not reported as stopped";

    // Unwinding: S11 ends and S9 comes back (S10 was replaced), then S8 ... S0.
    for (int i = 9; i >= 0; i--) {
        is.Run();
        EXPECT_EQ(is.programa, p[size_t(i)]);
        EXPECT_EQ(is.GetCodigo(), ORD_ESPERAR_TIEMPO);
        EXPECT_EQ(is.terminado, 0);
    }
    is.Run();
    EXPECT_EQ(is.terminado, 1);
}

TEST_F(PruebaInstancia, MantenerSoloSuspendeEnUnaEspera) {
    ScriptProvisional* a = Programa("A");
    a->Add(ORD_FIN);
    ScriptProvisional* b = Programa("B");
    b->Add(ORD_ESPERAR_TIEMPO);
    b->Add(ORD_FIN);
    Lanza(a, 0);
    Lanza(b, 1, true);
    EXPECT_EQ(is.numMarcos, 0u) << "a caller at FIN is not suspended";
    EXPECT_EQ(is.programa, b);
}

TEST_F(PruebaInstancia, AlVolverElLlamadorSigueOEsperaSegunSuSentencia) {
    struct Caso {
        int32_t espera;
        int32_t codigoTrasVolver;
        int32_t sentenciaTrasVolver;
    };
    const Caso casos[] = {
        {ORD_ENGANCHA_POSICION, ORD_ESPERAR_INFINITO, 1},
        {ORD_IRAPOS, ORD_IRAPOS, 0},
        {ORD_IRAPOSP, ORD_IRAPOSP, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.espera);
        is.Recrea();
        ScriptProvisional* llamador = Programa("LLAMADOR");
        llamador->Add(c.espera, {ValorProvisional::PosPredef(&puesto)});
        llamador->Add(ORD_ESPERAR_INFINITO);
        llamador->Add(ORD_FIN);
        ScriptProvisional* anidado = Programa("ANIDADO");
        anidado->Add(ORD_ESPERAR_TIEMPO);
        anidado->Add(ORD_FIN);
        Lanza(llamador, 0);
        Lanza(anidado, 1, true);
        ASSERT_EQ(is.numMarcos, 1u);
        is.Run();
        EXPECT_EQ(is.numMarcos, 0u);
        EXPECT_EQ(is.programa, llamador);
        EXPECT_EQ(is.GetCodigo(), c.codigoTrasVolver);
        EXPECT_EQ(is.sentencia, c.sentenciaTrasVolver);
    }
}

TEST_F(PruebaInstancia, LosFlagsDelLlamadorVuelvenConEl) {
    ScriptProvisional* llamador = Programa("LLAMADOR");
    llamador->flagsReactividad = REACTIVO_VER_ENEMIGOS;
    llamador->Add(ORD_ESPERAR_TIEMPO);
    llamador->Add(ORD_FIN);
    ScriptProvisional* anidado = Programa("ANIDADO");
    anidado->flagsReactividad = REACTIVO_OIR_SONIDOS;
    anidado->Add(ORD_ACTIVA_FLAGS, {ValorProvisional::Numero(ATENDER_CADAVERES)});
    anidado->Add(ORD_DESACTIVA_FLAGS, {ValorProvisional::Numero(REACTIVO_OIR_SONIDOS)});
    anidado->Add(ORD_ESPERAR_TIEMPO);
    anidado->Add(ORD_FIN);
    Lanza(llamador, 0);
    Lanza(anidado, 1, true);
    EXPECT_EQ(is.flags, ATENDER_CADAVERES);
    is.Run();
    EXPECT_EQ(is.programa, llamador);
    EXPECT_EQ(is.flags, REACTIVO_VER_ENEMIGOS);
}

TEST_F(PruebaInstancia, PuntosDeContinuacion) {
    // 0 IRAPOSP PUESTO, 1 IRAPOSP TORRE, 2 ESPERAR_TIEMPO, 3 ESPERAR_INFINITO, 4 FIN
    ScriptProvisional* s = Programa("RONDA", false);
    s->Add(ORD_IRAPOSP, {ValorProvisional::PosPredef(&puesto)});
    s->Add(ORD_IRAPOSP, {ValorProvisional::PosPredef(&torre)});
    s->Add(ORD_ESPERAR_TIEMPO);
    s->Add(ORD_ESPERAR_INFINITO);
    s->Add(ORD_FIN);
    Lanza(s, 0);
    const int32_t iPos = is.indicePosRecontinuar, iEtiq = is.indiceEtiqRecontinuar;
    ASSERT_GE(iPos, 0);
    ASSERT_GE(iEtiq, 0);
    EXPECT_EQ(is.posRecontinuar, &puesto);
    EXPECT_EQ(is.etiqRecontinuar, 1);
    is.Run();
    EXPECT_EQ(is.sentencia, 1);
    EXPECT_EQ(is.posRecontinuar, &torre);
    EXPECT_EQ(is.etiqRecontinuar, 2);
    EXPECT_EQ(is.variables->valores[size_t(iPos)].posPredef, &torre);
    EXPECT_EQ(is.variables->valores[size_t(iEtiq)].entero, 2);
    EXPECT_EQ(is.marcarEspera, 0);
    // After a position statement, a plain wait no longer moves the continuation.
    is.Run();
    EXPECT_EQ(is.etiqRecontinuar, 2);
    is.Run();
    EXPECT_EQ(is.sentencia, 3);
    EXPECT_EQ(is.etiqRecontinuar, 2);
    is.Recontinua();
    EXPECT_EQ(is.sentencia, 2);
}

TEST_F(PruebaInstancia, SetEtiqRecontinuarCongelaLaContinuacion) {
    struct Caso {
        bool congelada;
        int32_t etiqAlFinal;
    };
    const Caso casos[] = {{false, 3}, {true, 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.congelada);
        is.Recrea();
        ScriptProvisional* s = Programa("S");
        s->Add(ORD_ESPERAR_TIEMPO);
        s->Add(c.congelada ? ORD_SET_ETIQ_RECONTINUAR : ORD_BREAKPOINT, {ValorProvisional::Etiqueta(4)});
        s->Add(ORD_ESPERAR_TIEMPO);
        s->Add(ORD_ESPERAR_INFINITO);
        s->Add(ORD_ESPERAR_TIEMPO);
        s->Add(ORD_FIN);
        Lanza(s, 0);
        EXPECT_EQ(is.etiqRecontinuar, 0);
        is.Run();
        is.Run();
        EXPECT_EQ(is.sentencia, 3);
        EXPECT_EQ(is.etiqRecontinuar, c.etiqAlFinal);
        is.UpdateCreatura();
        is.Recontinua();
        EXPECT_EQ(is.sentencia, c.etiqAlFinal);
    }
}

TEST_F(PruebaInstancia, VariablesInternasYArgumentos) {
    ScriptProvisional* s = Programa("CON_PARAMETROS", false);
    VariablesProvisionales decl;
    decl.Add("Distancia", ValorProvisional::Numero(100));
    decl.Add("Nombre", ValorProvisional::Texto("nadie"));
    DeclaraVariablesInternas(decl);
    decl.Add("Contador", ValorProvisional::Numero(1));
    s->declaracion = decl;
    s->numParametros = 2;
    const int32_t i = s->Add(ORD_ADDVAR, {ValorProvisional(), ValorProvisional::Numero(4)});
    s->SetOperandoVariable(i, 0, 7);
    s->Add(ORD_ESPERAR_INFINITO);
    s->Add(ORD_FIN);
    grupo.numero = 3;
    Bicho soldado("SOLDADO");
    is.SetYo(&soldado);

    PeticionScript p;
    p.programa = s;
    // The second argument has the wrong type and is dropped; the third has no parameter.
    p.argumentos = {ValorProvisional::Numero(250), ValorProvisional::Numero(5), ValorProvisional::Numero(6)};
    ResultadoScript r;
    is.Start(p, &r);
    const std::vector<ValorProvisional>& v = is.variables->valores;
    EXPECT_EQ(v[0].entero, 250);
    EXPECT_EQ(v[1].texto, "nadie");
    EXPECT_EQ(v[2].tipo, TDP_MIEMBRO);
    EXPECT_EQ(v[2].miembro.bicho, &soldado);
    EXPECT_EQ(v[3].entero, grupo.GetIndiceScript(s));
    EXPECT_EQ(v[4].entero, 3);
    EXPECT_EQ(is.indicePosRecontinuar, 5);
    EXPECT_EQ(is.indiceEtiqRecontinuar, 6);
    EXPECT_EQ(v[7].entero, 5);
    EXPECT_EQ(s->declaracion.valores[7].entero, 1) << "the declarations are copied, not changed";
}

TEST_F(PruebaInstancia, SentenciasInmediatas) {
    Bicho soldado("SOLDADO");
    is.SetYo(&soldado);
    ScriptProvisional* otro = Programa("OTRO");
    otro->Add(ORD_FIN);
    ScriptProvisional* s = Programa("S");
    ValorProvisional yo;
    yo.tipo = TDP_MIEMBRO;
    yo.miembro.SetCriatura(&soldado);
    s->Add(ORD_LANZAR_SCRIPT,
           {ValorProvisional::Numero(0), ValorProvisional::Numero(4), yo, ValorProvisional::Numero(1)});
    s->Add(ORD_LANZAR_SCRIPT, {ValorProvisional::Numero(5), ValorProvisional::Numero(0)});
    s->Add(ORD_LANZAR_SCRIPT_NOMBRE, {ValorProvisional::Texto("patrulla"), ValorProvisional::Texto("otro")});
    s->Add(ORD_LANZAR_SCRIPT_NOMBRE, {ValorProvisional::Texto("PATRULLA"), ValorProvisional::Texto("NINGUNO")});
    s->Add(ORD_LANZA_EVENTO, {ValorProvisional::Texto("ALRM")});
    s->Add(ORD_SET_EVENTO_INTERRUPCION, {ValorProvisional::Texto("INTR")});
    s->Add(ORD_ACTIVA_FLAGS_GRUPO, {ValorProvisional::Texto("huida")});
    s->Add(ORD_ACTIVA_FLAGS_GRUPO, {ValorProvisional::Texto("DESCONOCIDA")});
    s->Add(ORD_SET_POS_RECONTINUAR, {ValorProvisional::PosPredef(&torre)});
    s->Add(ORD_IRAPOSP, {ValorProvisional::PosPredef(&puesto)});
    s->Add(ORD_QUITA_POS_RECONTINUAR);
    s->Add(ORD_ESPERAR_INFINITO);
    s->Add(ORD_FIN);
    Lanza(s, 0);

    ASSERT_EQ(grupo.peticiones.size(), 3u);
    EXPECT_EQ(grupo.peticiones[0].numScript, 4);
    EXPECT_EQ(grupo.peticiones[0].miembro.bicho, &soldado);
    EXPECT_EQ(grupo.peticiones[0].mantenerAnterior, 1);
    EXPECT_EQ(grupo.peticiones[1].numScript, grupo.GetIndiceScript(otro));
    EXPECT_EQ(grupo.peticiones[2].numScript, -1);
    EXPECT_EQ(registro.eventos, std::vector<uint32_t>{0x414C524Du});
    EXPECT_EQ(uint32_t(is.eventoInterrupcion), 0x494E5452u);
    EXPECT_EQ(grupo.flagsEstado, 1u << 13);
    // SET_POS_RECONTINUAR stops the position statement from taking the continuation position.
    EXPECT_EQ(is.sentencia, 9);
    EXPECT_EQ(is.posRecontinuar, &torre);
    is.Run();
    EXPECT_EQ(is.posRecontinuar, nullptr);

    soldado.pos[0] = 3.0f;
    soldado.angulo = 0x4000;
    is.UpdateCreatura();
    EXPECT_EQ(is.posicion[0], 3.0f);
    EXPECT_EQ(is.angulo, 0x4000);
    EXPECT_EQ(registro.eventos.back(), 0x494E5452u) << "the interruption fires its event";
}

TEST_F(PruebaInstancia, GetArgModoYAngulo) {
    struct Caso {
        const char* texto;
        int32_t modo;
    };
    const Caso casos[] = {
        {"MODO_VIGIA", 0}, {"modo_dormilon", 5}, {"MODO_CONDUCTOR_ARMA_ESTATICA", 4}, {"MODO", -1}, {"", -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        is.Recrea();
        ScriptProvisional* s = Programa("M");
        s->Add(ORD_ESPERAR_TIEMPO, {ValorProvisional::Texto(c.texto)});
        s->Add(ORD_FIN);
        Lanza(s, 0);
        EXPECT_EQ(is.GetArgModo(), c.modo);
    }

    Bicho yo("YO"), blanco("BLANCO");
    blanco.pos[0] = 0.0f;
    blanco.pos[1] = 10.0f;
    is.Recrea();
    is.SetYo(&yo);
    ScriptProvisional* s = Programa("A");
    s->Add(ORD_ESPERAR_TIEMPO, {ValorProvisional::Numero(1234), ValorProvisional::DeBicho(&blanco)});
    s->Add(ORD_ESPERAR_TIEMPO, {ValorProvisional::Numero(1234), ValorProvisional::Numero(0)});
    s->Add(ORD_FIN);
    Lanza(s, 0);
    // A quarter turn, a little below 2^30 as the scale is a little below 2^31 / pi.
    EXPECT_EQ(is.GetArgAngulo(), 1073741794);
    is.Run();
    EXPECT_EQ(is.GetArgAngulo(), 1234);
}

std::vector<uint8_t> Guarda(InstanciaScript& is) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(SerializaInstanciaScript(is, 1, &w), 0);
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

TEST_F(PruebaInstancia, GuardarYCargarConLlamadores) {
    Bicho soldado("SOLDADO");
    RegistraBichos(mundo, {&soldado});
    is.SetYo(&soldado);
    ScriptProvisional* llamador = Programa("LLAMADOR", false);
    llamador->Add(ORD_IRAPOSP, {ValorProvisional::PosPredef(&puesto)});
    llamador->Add(ORD_FIN);
    ScriptProvisional* anidado = Programa("ANIDADO", false);
    anidado->Add(ORD_ESPERAR_TIEMPO);
    anidado->Add(ORD_ESPERAR_INFINITO);
    anidado->Add(ORD_FIN);
    Lanza(llamador, 3);
    Lanza(anidado, 4, true);
    is.Run();
    const std::vector<uint8_t> datos = Guarda(is);
    ASSERT_GE(datos.size(), 48u);
    uint32_t marcos = 0;
    std::memcpy(&marcos, datos.data() + 28, 4);
    EXPECT_EQ(marcos, 1u);

    InstanciaScript otra;
    otra.Recrea();
    std::unique_ptr<StreamGrabacionLectura> r = Lector(datos);
    ASSERT_EQ(SerializaInstanciaScript(otra, 0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otra.programa, anidado);
    EXPECT_EQ(otra.sentencia, 1);
    EXPECT_EQ(otra.numMarcos, 1u);
    EXPECT_EQ(otra.marcos[0].programa, llamador);
    EXPECT_EQ(otra.marcos[0].posRecontinuar, &puesto);
    EXPECT_EQ(otra.resultado->programaActual, anidado);
    EXPECT_EQ(otra.resultado->valorActual, 4);
    EXPECT_EQ(otra.miembro->bicho, &soldado);
    EXPECT_EQ(otra.variables->padre, &grupo.variables);
    const std::vector<uint8_t> otraVez = Guarda(otra);
    ASSERT_EQ(otraVez.size(), datos.size());
    for (size_t i = 0; i < datos.size(); i++) EXPECT_EQ(otraVez[i], datos[i]) << i;
    otra.Run();
    EXPECT_EQ(otra.programa, llamador);
    VaciaBichos(mundo);
}

TEST_F(PruebaInstancia, UnaCargaDanadaFalla) {
    ScriptProvisional* s = Programa("S");
    s->Add(ORD_ESPERAR_TIEMPO);
    s->Add(ORD_FIN);
    Lanza(s, 0);
    const std::vector<uint8_t> bueno = Guarda(is);
    struct Caso {
        size_t offset;
        uint32_t valor;
    };
    // num marcos above ten; a count the stream cannot hold.
    const Caso casos[] = {{28, 11}, {28, 0xFFFFFFFFu}, {28, 9}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        std::vector<uint8_t> d = bueno;
        std::memcpy(d.data() + c.offset, &c.valor, 4);
        InstanciaScript otra;
        otra.Recrea();
        std::unique_ptr<StreamGrabacionLectura> r = Lector(d);
        EXPECT_NE(SerializaInstanciaScript(otra, 0, r.get()), 0);
        EXPECT_LE(otra.numMarcos, 10u);
    }
    for (size_t corte = 0; corte < bueno.size(); corte += 5) {
        InstanciaScript otra;
        otra.Recrea();
        std::unique_ptr<StreamGrabacionLectura> r =
            Lector(std::vector<uint8_t>(bueno.begin(), bueno.begin() + long(corte)));
        EXPECT_NE(SerializaInstanciaScript(otra, 0, r.get()), 0) << corte;
    }
}

} // namespace
