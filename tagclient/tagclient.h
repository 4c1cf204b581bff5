/* Tag client: PLC tags by name over Modbus TCP, for any host that loads it at run time.
 *
 * Every value crosses as plain C text; numbers are written in decimal. Handles are positive;
 * -1 is the failure result of every function that returns a handle or a status. All functions
 * may be called from several threads; calls on one connection are serialised.
 * Tag servers and their tag tables are described in tagservers.conf (see README.md). */
#ifndef TORVA_TAGCLIENT_H
#define TORVA_TAGCLIENT_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TAGCLIENT_BUILDING)
#define TAGCLIENT_API __attribute__((visibility("default")))
#else
#define TAGCLIENT_API
#endif

/* OPC-style quality codes given by ReadOPCItem. */
#define TAGCLIENT_QUALITY_GOOD 192
#define TAGCLIENT_QUALITY_BAD 0

/* Connects to the named tag server. machine: empty or NULL for the address in the tag server
 * file, or a host name/address that replaces it. buffering is accepted and ignored.
 * Returns a connection handle, -1 on failure (unknown server, no file, server down). */
TAGCLIENT_API int ConnectOPC(const char *machine, const char *server, int buffering);

/* Adds a group to the connection. updateRate (ms) and deadBand are in/out and may be NULL;
 * they come back as given. Returns a group handle, -1 on failure. */
TAGCLIENT_API int AddOPCGroup(int connection, const char *name, int *updateRate,
                              float *deadBand);

/* Number of items (tags) the server offers; -1 on failure. */
TAGCLIENT_API int NumberOfOPCItems(int connection);

/* Copies the name of item `index` (from 0) into `name`, cut to size - 1 bytes and ended by a
 * NUL. Returns 0, -1 on failure (bad connection or index, no buffer). */
TAGCLIENT_API int GetOPCItemName(int connection, int index, char *name, int size);

/* Adds the named tag to the group after checking the server answers for its register.
 * Returns an item handle, -1 on failure (unknown tag, server refuses or is down). */
TAGCLIENT_API int AddOPCItem(int connection, int group, const char *name);

/* Reads the item. value receives the value as decimal text (NUL-ended; valueSize bytes at
 * most, 12 are always enough); timeStamp the time of the reading as a file time (100 ns
 * since 1601-01-01 UTC); quality TAGCLIENT_QUALITY_GOOD or _BAD. timeStamp and quality may
 * be NULL. Returns 0, -1 on failure (value is then empty). */
TAGCLIENT_API int ReadOPCItem(int connection, int group, int item, char *value, int valueSize,
                              long long *timeStamp, int *quality);

/* A file time as a date counted in days from 1899-12-30, with the time as a fraction. */
TAGCLIENT_API double ConvertFileTimeToVBDate(long long fileTime);

/* Writes the decimal text `value` (blanks around it allowed) to the item. flags must be 0.
 * Returns 0, -1 on failure (not a number, out of the tag's range, server down). */
TAGCLIENT_API int WriteOPCItem(int connection, int group, int item, const char *value,
                               int flags);

/* Removes an item / a group (with its items) / the connection. Return 0, -1 on failure. */
TAGCLIENT_API int RemoveOPCItem(int connection, int group, int item);
TAGCLIENT_API int RemoveOPCGroup(int connection, int group);
TAGCLIENT_API int DisconnectOPC(int connection);

#ifdef __cplusplus
}
#endif

#endif
