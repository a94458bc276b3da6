// The base of the items whose data are words (weapons, explosives, ammunition): each gives its
// entity the item's type code, its category bits and a data record whose words come from the
// list "DATOS" of its parameters, keeps a countable item's count within its stack limit once
// active, and saves the words with its block.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"

// The item's data words from the list "DATOS" of the behaviour's parameters.
void LeeDatosObjeto(const NodoMsb* parametros, DatosEspecificos& datos);

// Item-category bits of the entity's flagsC.
enum BitsCategoriaObjeto : uint32_t {
    CATEG_SENUELO = 0x2,
    CATEG_BOMBA = 0x4,
    CATEG_ARMA = 0x10,
    CATEG_MUNICION = 0x20,
    CATEG_BOTELLA = 0x40,
    CATEG_TABACO = 0x80,
    CATEG_BOTIQUIN = 0x100,
    CATEG_TENAZAS = 0x200,
    CATEG_SOPLETE = 0x400,
    CATEG_LANZALLAMAS = 0x800,
    CATEG_MINA_RECOGIBLE = 0x1000,
    CATEG_BAZOOKA = 0x2000,
    CATEG_PRISMATICOS = 0x4000,
    CATEG_DETECTOR = 0x8000,
    CATEG_CARGA = 0x10000,
    CATEG_SILBATO = 0x20000,
    CATEG_USABLE = 0x40000,
    CATEG_CAJA_GRANADAS = 0x80000,
    CATEG_MOCHILA = 0x100000,
};

// What an item class gives its entity and where its stack lies in the data words.
struct FichaObjeto {
    uint32_t tipo = 0;
    uint32_t categoria = 0;
    // The word holding the count that the stack rule cuts; -1: not a stack.
    int8_t palabraUnidades = -1;
    // The word holding the bullets that the bullet rule cuts; -1: none.
    int8_t palabraBalas = -1;
    // The perception bits others notice the item by (flagsVisibilidad).
    uint32_t percepcion = 0;
};

class ComporObjeto : public Compor {
public:
    explicit ComporObjeto(const FichaObjeto& ficha) : ficha_(ficha) {}
    ~ComporObjeto() override;
    int Init(NodoMsb* parametros) override;
    // A refused attach leaves the entity as it was.
    int SetBicho(Bicho* dueno) override;
    // Clears the item-data pointer when it is this record's and the category bits.
    void QuitaBicho() override;
    // The stack rule on the count and the bullet rule on the bullets.
    void PostInit() override;
    // A stack without bullets reads "\t999count/limit"; false for any other item or a text that
    // does not fit.
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    // The frame's block, then the data words when active; a load types the owner again.
    int Serializa(int grabar, StreamGrabacion* s) override;

    const FichaObjeto& GetFicha() const { return ficha_; }

    DatosEspecificos datos;

protected:
    // Type code, item data and category bits on the owner.
    void Marca(Bicho* dueno);

private:
    FichaObjeto ficha_;
};
