// Items made during play: each creator writes a small text that calls one of the mission's item
// macros, reads the entity from it as the mission reader would, and registers it with the world.
// The splitters take one unit off a stack into a new entity. All return null when nothing was
// made: a text that does not parse (a missing or broken macro file) or an entity that does not
// load registers nothing.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;

// The fixed token two creators may take instead of a unique one.
extern const char* const kTokenFijoObjeto;

Bicho* CreaBotiquin();
Bicho* CreaLataComida();
Bicho* CreaObjetoNombre(const char* clase);
Bicho* CreaAmpollaVeneno();
Bicho* CreaEscalaSabana();
Bicho* CreaGranada(bool visible);
Bicho* CreaBombaGas(bool visible);
Bicho* CreaBombaHumo(bool visible);
Bicho* CreaMolotov(bool visible);
Bicho* CreaMina(float x, float y, float z, PoligonoSuelo* poligono, bool contraCarro);
Bicho* CreaArmaNombre(int32_t numeroArma, bool segundoModelo);
Bicho* CreaCargador(int32_t numeroArma, int32_t balas, int32_t segundaCuenta, bool tokenFijo);
Bicho* CreaTabaco();
// An entity read from a whole description text (no macro), as it reads, in the selection,
// collision and execution lists.
Bicho* CreaDesdeDescripcion(const char* texto);
// Null for the uniform type that stands for none (38) or one the uniform table does not name.
Bicho* CreaTraje(int32_t tipoUniforme);
// Null for rank 0.
Bicho* CreaTrapo(int32_t rango, bool tokenFijo);
// A magazine of the weapon's type with its default rounds, taken out of the weapon's ammunition.
Bicho* CreaCargadorArma(Bicho* arma);

Bicho* SeparaBotiquin(Bicho* pila);
Bicho* SeparaLataComida(Bicho* pila);
Bicho* SeparaMina(Bicho* pila);
Bicho* SeparaCargador(Bicho* pila);
Bicho* SeparaAmpolla(Bicho* pila);
Bicho* SeparaEscalaSabana(Bicho* pila);
Bicho* SeparaGranada(Bicho* pila);
Bicho* SeparaBombaGas(Bicho* pila);
Bicho* SeparaMolotov(Bicho* pila);
Bicho* SeparaBombaHumo(Bicho* pila);
Bicho* SeparaArma(Bicho* pila);
Bicho* SeparaTabaco(Bicho* pila);
Bicho* SeparaTraje(Bicho* pila);
Bicho* SeparaTrapo(Bicho* pila);
