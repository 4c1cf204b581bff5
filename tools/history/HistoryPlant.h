#pragma once

#include <QString>
#include <QVector>

class Database;

// What of the plant a history is made of: its automated lines and the products their orders
// carry, read from the database so the history looks like the plant's own production.
struct HistoryPlant
{
    struct Line
    {
        qint64 id = 0;
        int factoryCode = 0; // appended to box numbers, as the station does
        qint64 storage = 0;  // where its boxes are stored
    };
    struct Product
    {
        qint64 sequence = 0; // sequencial_produto
        QString code;
        double netKg = 0;
        int validityDays = 0;
        qint64 salesOrder = 0; // 0: sold without one
    };

    qint64 company = 0;
    QVector<Line> lines;
    QVector<Product> products;
    // The product whose sales order's destination groups boxes into separation lots (-1: none),
    // the lot's weight limit and how many samples each lot gives.
    int lotProduct = -1;
    double lotLimitKg = 0;
    int samplesPerLot = 0;
    qint64 productionMovement = 0; // tipo_movimento of produced boxes
    QString movementSpecies;
    QString inspectionNumber; // the company's sif
    qint64 cattlePurchase = 0; // purchase order the days' slaughter lots belong to (0: none)

    // Reads the first company with automated lines. Throws DbError; an empty plant (no
    // automated line or no product) gives no lines or no products.
    static HistoryPlant read(Database &db);
};
